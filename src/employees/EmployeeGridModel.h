#pragma once

#include "employees/Employee.h"
#include "platform/CheckedCells.h"

#include <QAbstractTableModel>
#include <QList>
#include <memory>

class Connection;

// The employee list of the main grid, on a connection of its own. Only the
// name is editable, and only where the column set-up leaves it unlocked; a
// committed edit is written at once; a refused statement is reported by
// writeFailed() and the name stays. An employee another clerk changed or
// removed since the list was read is not written: collided() tells, and
// the window reads the list anew. The grid adds and deletes no rows.
class EmployeeGridModel : public QAbstractTableModel, public CheckedCells {
    Q_OBJECT

public:
    explicit EmployeeGridModel(const QString& strConn, QObject* parent = nullptr);
    ~EmployeeGridModel() override;

    void requery();
    const QList<Employee>& employees() const { return m_rows; }

    // The column set-up of the grid.
    void setColumn(int column, const QString& caption, Qt::Alignment alignment, bool locked);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    std::optional<Refusal> refusal(const QModelIndex& index, const QString& typed) const override;

signals:
    void writeFailed(const QString& text, const QString& title);
    void collided(const QString& text);

private:
    struct Column {
        QString caption;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool locked = true;
    };

    std::unique_ptr<Connection> m_connection;
    QList<Employee> m_rows;
    Column m_columns[3];
};
