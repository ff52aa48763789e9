#include "employees/EmployeeStore.h"

#include "db/FixQuotes.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "employees/AccountNumber.h"
#include "employees/texts.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/SharedTexts.h"

QList<Employee> EmployeeStore::select(const QString& statement) const
{
    QSqlQuery query = Sql::exec(m_db, statement);
    QList<Employee> employees;
    while (query.next())
        employees << Employee{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    return employees;
}

QList<Employee> EmployeeStore::all() const
{
    return select(QStringLiteral("SELECT em_id, em_name, em_acno FROM employee ORDER BY em_id"));
}

QList<Employee> EmployeeStore::inTableOrder() const
{
    return select(QStringLiteral("SELECT em_id, em_name, em_acno FROM employee"));
}

bool EmployeeStore::contains(const QString& id) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM employee WHERE em_id = ?"), {id}).isValid();
}

std::optional<EmployeeRefusal> EmployeeStore::add(const QString& id, const QString& name, const QString& acno)
{
    using namespace EmployeeTexts;
    if (!FieldLimits::fitsOneLine(id))
        return EmployeeRefusal{FieldLimits::lineBreakRefused.arg(idField), SharedTexts::warningTitle, EmployeeRefusal::Id};
    if (contains(FixQuotes(id)))
        return EmployeeRefusal{duplicateId, SharedTexts::errorTitle, EmployeeRefusal::Id};
    if (name.trimmed().isEmpty())
        return EmployeeRefusal{missingName, SharedTexts::warningTitle, EmployeeRefusal::Name};
    if (!FieldLimits::fitsOneLine(name))
        return EmployeeRefusal{FieldLimits::lineBreakRefused.arg(nameField), SharedTexts::warningTitle, EmployeeRefusal::Name};
    if (acno.trimmed().isEmpty())
        return EmployeeRefusal{missingAcno, SharedTexts::warningTitle, EmployeeRefusal::Acno};
    if (!CheckAccountNumber(acno))
        return EmployeeRefusal{wrongAcno, SharedTexts::warningTitle, EmployeeRefusal::Acno};
    insert({FixQuotes(id), FixQuotes(name), acno});
    return std::nullopt;
}

namespace {
// By position: the import's lines carry the columns in table order.
const QString insertStatement = QStringLiteral("INSERT INTO employee VALUES (?, ?, ?)");
}

void EmployeeStore::insert(const Employee& employee)
{
    Sql::exec(m_db, insertStatement, {employee.id, employee.name, employee.acno});
}

void EmployeeStore::setName(const QString& id, const QString& name)
{
    if (!FieldLimits::fitsOneLine(name))
        throw Failure(FieldLimits::lineBreakRefused.arg(EmployeeTexts::nameField));
    Sql::exec(m_db, QStringLiteral("UPDATE employee SET em_name = ? WHERE em_id = ?"), {name, id});
}

void EmployeeStore::replaceAll(const QList<Employee>& employees)
{
    TransactionGuard transaction(m_db);
    Sql::exec(m_db, QStringLiteral("DELETE FROM employee"));
    Sql::Statement insertOne(m_db, insertStatement);
    for (const Employee& employee : employees)
        insertOne.exec({employee.id, employee.name, employee.acno});
    transaction.commit();
}
