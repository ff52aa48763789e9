#pragma once

#include <QAbstractItemModel>
#include <QTableView>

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
