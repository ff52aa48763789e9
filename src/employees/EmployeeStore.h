#pragma once

#include "employees/Employee.h"
#include "platform/Refusal.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

// The employee table of one company database. Statements throw Failure
// with the engine's text.
class EmployeeStore {
public:
    explicit EmployeeStore(QSqlDatabase& db) : m_db(db) {}

    QList<Employee> all() const;          // ordered by em_id as text
    QList<Employee> inTableOrder() const;  // the database's own order
    bool contains(const QString& id) const;

    // The new-employee checks in their order, then the insert. Number and
    // name are stored through FixQuotes, the account number as typed.
    std::optional<Refusal> add(const QString& id, const QString& name, const QString& acno);

    // A new name from the grid, stored through FixQuotes; the name as stored.
    QString setName(const QString& id, const QString& name);

    // Replaces the whole list in one transaction: on any failure the previous
    // list stays.
    void replaceAll(const QList<Employee>& employees);

private:
    QList<Employee> select(const QString& statement) const;
    void insert(const Employee& employee);

    QSqlDatabase& m_db;
};
