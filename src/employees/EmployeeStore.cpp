/*
 * Reads and changes the employee table through SQL on the connection the caller lends. The list
 * reads share visit(), which turns each row into an Employee; select() gathers them into a list.
 * The changes, add(), setName() and replaceAll(), each open a transaction, write the table and the
 * audit trail in it and commit last, so an exception on the way leaves both as they were.
 */
#include "employees/EmployeeStore.h"

#include "db/AuditTrail.h"
#include "db/Engine.h"
#include "db/EngineFailure.h"
#include "db/FixQuotes.h"
#include "db/Sql.h"
#include "db/TextRows.h"
#include "db/TransactionGuard.h"
#include "employees/AccountNumber.h"
#include "employees/texts.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"

#include <QSqlQuery>

namespace {
// By position: the import's lines carry the columns in table order.
const QString insertStatement = QStringLiteral("INSERT INTO employee VALUES (?, ?, ?)");
const QString inIdOrder = QStringLiteral("SELECT em_id, em_name, em_acno FROM employee ORDER BY em_id");
}

void EmployeeStore::visit(const QString& statement, const std::function<void(const Employee&)>& visit) const
{
    // Columns are taken by position, so a statement passed in must select em_id, em_name and
    // em_acno in that order.
    QSqlQuery query = Sql::exec(m_db, statement);
    while (query.next())
        visit(Employee{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
}

QList<Employee> EmployeeStore::select(const QString& statement) const
{
    QList<Employee> employees;
    visit(statement, [&employees](const Employee& employee) { employees << employee; });
    return employees;
}

QList<Employee> EmployeeStore::all() const
{
    return select(inIdOrder);
}

void EmployeeStore::forEachEmployee(const std::function<void(const Employee&)>& visit) const
{
    // The parameter visit hides the member of that name, hence this->.
    this->visit(inIdOrder, visit);
}

QList<Employee> EmployeeStore::inTableOrder() const
{
    return select(QStringLiteral("SELECT em_id, em_name, em_acno FROM employee"));
}

bool EmployeeStore::contains(const QString& id) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM employee WHERE em_id = ?"), {id}).isValid();
}

std::optional<Refusal> EmployeeStore::add(const QString& id, const QString& name, const QString& acno)
{
    using namespace EmployeeTexts;
    if (!FieldLimits::fitsOneLine(id))
        return Refusal{FieldLimits::lineBreakRefused.arg(idField), SharedTexts::warningTitle, Field::EmployeeId};
    if (!FieldLimits::fitsIdLength(id))
        return Refusal{FieldLimits::tooLongRefused.arg(idField).arg(FieldLimits::idLength), SharedTexts::warningTitle,
                       Field::EmployeeId, true};
    // Looked up in the form it would be stored in: with a ' typed and a ’ in the table, the raw id
    // would miss its duplicate.
    if (contains(FixQuotes(id)))
        return Refusal{duplicateId, SharedTexts::errorTitle, Field::EmployeeId};
    if (name.trimmed().isEmpty())
        return Refusal{missingName, SharedTexts::warningTitle, Field::EmployeeName};
    if (!FieldLimits::fitsOneLine(name))
        return Refusal{FieldLimits::lineBreakRefused.arg(nameField), SharedTexts::warningTitle, Field::EmployeeName};
    if (acno.trimmed().isEmpty())
        return Refusal{missingAcno, SharedTexts::warningTitle, Field::Account};
    if (!CheckAccountNumber(acno))
        return Refusal{wrongAcno, SharedTexts::warningTitle, Field::Account};
    // Reached only when the checks above have passed; a refusal returns before a transaction is
    // open.
    const Employee added{FixQuotes(id), FixQuotes(name), acno};
    TransactionGuard transaction(m_db);
    Sql::exec(m_db, insertStatement, {added.id, added.name, added.acno});
    AuditTrail(m_db).record({AuditAction::EmployeeAdded, added.id, added.name});
    transaction.commit();
    return std::nullopt;
}

QString EmployeeStore::setName(const Employee& shown, const QString& name)
{
    if (!FieldLimits::fitsOneLine(name))
        throw Failure(FieldLimits::lineBreakRefused.arg(EmployeeTexts::nameField));
    const QString stored = FixQuotes(name);
    TransactionGuard transaction(m_db);
    // The row is read again inside the transaction and compared in all three fields, so a changed
    // account number is a Collision even though only the name is to be written. A removed employee
    // gives no row and ends the same way.
    QSqlQuery now = Sql::exec(
        m_db, Engine::lockingRows(m_db, QStringLiteral("SELECT em_id, em_name, em_acno FROM employee WHERE em_id = ?")),
        {shown.id});
    if (!now.next() || Employee{now.value(0).toString(), now.value(1).toString(), now.value(2).toString()} != shown)
        throw Collision();
    Sql::exec(m_db, QStringLiteral("UPDATE employee SET em_name = ? WHERE em_id = ?"), {stored, shown.id});
    AuditTrail(m_db).record({AuditAction::EmployeeChanged, shown.id, stored});
    transaction.commit();
    return stored;
}

void EmployeeStore::replaceAll(const QList<Employee>& employees)
{
    TransactionGuard transaction(m_db);
    // Deleting and inserting share the transaction, so ids that occur in both lists do not clash
    // and a refused row brings the old list back.
    Sql::exec(m_db, QStringLiteral("DELETE FROM employee"));
    QList<QStringList> rows;
    rows.reserve(employees.size());
    for (const Employee& employee : employees)
        rows << QStringList{FixQuotes(employee.id), FixQuotes(employee.name), FixQuotes(employee.acno)};
    TextRows::insert(m_db, QStringLiteral("INSERT INTO employee (em_id, em_name, em_acno)"), rows);
    // One record stands for the whole import: no id, and the number of rows as its text.
    AuditTrail(m_db).record({AuditAction::EmployeesImported, QString(), QString::number(employees.size())});
    transaction.commit();
}
