#pragma once

#include "employees/Employee.h"
#include "platform/Refusal.h"

#include <QList>
#include <functional>
#include <QSqlDatabase>
#include <optional>

// The employee table of one company database. Statements throw Failure
// with the engine's text.
class EmployeeStore {
public:
    explicit EmployeeStore(QSqlDatabase& db) : m_db(db) {}

    QList<Employee> all() const;          // ordered by em_id as text
    // The same, each employee handed over as it is read.
    void forEachEmployee(const std::function<void(const Employee&)>& visit) const;
    QList<Employee> inTableOrder() const;  // the database's own order
    bool contains(const QString& id) const;

    // The new-employee checks in their order, then the insert. Number and
    // name are stored through FixQuotes, the account number as typed.
    std::optional<Refusal> add(const QString& id, const QString& name, const QString& acno);

    // A new name from the grid for the employee as the grid shows him,
    // stored through FixQuotes; the name as stored. A Collision when the
    // stored employee is no longer that (another clerk changed or removed
    // him), and nothing changes.
    QString setName(const Employee& shown, const QString& name);

    // Replaces the whole list in one transaction: on any failure the previous
    // list stays.
    void replaceAll(const QList<Employee>& employees);

private:
    QList<Employee> select(const QString& statement) const;
    void visit(const QString& statement, const std::function<void(const Employee&)>& visit) const;

    QSqlDatabase& m_db;
};
