#pragma once

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QTableView>
#include <algorithm>

// A freshly bound grid stands on its first row, in its first shown column,
// as the clerk sees it selected: delete and Enter act on that row at once.
inline void standOnFirstRow(QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    if (!model || model->rowCount() == 0)
        return;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (!grid->isColumnHidden(column) && grid->columnWidth(column) > 0) {
            grid->setCurrentIndex(model->index(0, column));
            return;
        }
    }
}

// A toolbar click takes no focus, so a cell the clerk is typing in stays
// open; what was typed is written before any command acts on the data.
inline void commitOpenEditor(QTableView* grid)
{
    const QModelIndex index = grid->currentIndex();
    QWidget* editor = grid->indexWidget(index);  // the grids set no index widgets of their own
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(index);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// After the grid's rows were read anew: the cell at row and column, or on
// the last row when the rows got fewer.
inline void standNear(QTableView* grid, int row, int column)
{
    const QAbstractItemModel* model = grid->model();
    if (!model || model->rowCount() == 0 || row < 0)
        return;
    grid->setCurrentIndex(model->index(std::min(row, model->rowCount() - 1), column));
}
