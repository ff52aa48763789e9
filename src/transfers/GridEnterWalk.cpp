/*
 * An event filter owned by its grid moves the current cell on Enter before the grid handles the
 * key. An invalid current index stands for the place past the end, and m_column carries the column
 * from there back to the first row.
 */
#include "transfers/GridEnterWalk.h"

#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

GridEnterWalk::GridEnterWalk(QTableView* grid) : QObject(grid), m_grid(grid) {}

void GridEnterWalk::install(QTableView* grid)
{
    // The filter is a direct child of the grid, so finding one shows the walk is already
    // installed; a second would move two rows per key.
    if (grid->findChild<GridEnterWalk*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    grid->installEventFilter(new GridEnterWalk(grid));
}

bool GridEnterWalk::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QAbstractItemModel* model = m_grid->model();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !model || model->rowCount() == 0)
        return false;
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid()) {
        // With m_column 6 and a model of 4 columns, this gives 3.
        m_column = std::min(m_column, model->columnCount() - 1);  // the last grid may have had more columns
        while (m_grid->isColumnHidden(m_column) && m_column + 1 < model->columnCount())
            ++m_column;  // never onto a hidden column
        m_grid->setCurrentIndex(model->index(0, m_column));
    } else if (current.row() + 1 < model->rowCount()) {
        m_column = current.column();
        m_grid->setCurrentIndex(model->index(current.row() + 1, m_column));
    } else {
        m_column = current.column();
        m_grid->selectionModel()->clear();  // past the end: no current row
    }
    return false;
}
