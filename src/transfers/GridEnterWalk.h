#pragma once

#include <QObject>

class QTableView;

// Enter in the main grid walks down the rows; one step after the last row
// the grid stands past the end, and the next Enter starts again at the
// first. The key still reaches the grid.
class GridEnterWalk : public QObject {
    Q_OBJECT

public:
    // Installs the walk once on the grid; later calls change nothing.
    static void install(QTableView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit GridEnterWalk(QTableView* grid);

    QTableView* m_grid;
    int m_column = 0;  // the column the walk stays in, also across the end
};
