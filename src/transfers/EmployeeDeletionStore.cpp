/*
 * Deletes employees through AuditTrail, so that each deletion is recorded with its statement, and
 * tells which current files still pay whom. The counts returned are those of the rows the
 * statement removed.
 */
#include "transfers/EmployeeDeletionStore.h"

#include "db/AuditTrail.h"
#include "db/FixQuotes.h"
#include "db/Sql.h"

#include <QSqlQuery>

EmployeeDeletionStore::EmployeeDeletionStore(QSqlDatabase& db) : m_db(db) {}

bool EmployeeDeletionStore::removeOne(const QString& id)
{
    const QString stored = FixQuotes(id);
    return AuditTrail::runRecorded(m_db, QStringLiteral("DELETE FROM employee WHERE em_id = ?"), {stored},
                                   {AuditAction::EmployeeDeleted, stored})
        > 0;
}

int EmployeeDeletionStore::removeAll()
{
    return AuditTrail::runRecorded(m_db, QStringLiteral("DELETE FROM employee"), {},
                                   {AuditAction::AllEmployeesDeleted, QString()});
}

QMap<QString, QStringList> EmployeeDeletionStore::currentFilesPaying() const
{
    QMap<QString, QStringList> files;
    // DISTINCT lists a file once for an employee with several entries in it, and the inner join
    // drops entries whose employee is already gone. Ordering by file number first leaves each
    // employee's list sorted.
    Sql::Rows rows(m_db, QStringLiteral("SELECT DISTINCT mf_id, mf_fileno FROM mfile INNER JOIN employee "
                                        "ON employee.em_id = mfile.mf_id "
                                        "WHERE mf_amt IS NOT NULL AND CAST(mf_amt AS BIGINT) <> 0 "
                                        "ORDER BY mf_fileno, mf_id"));
    while (rows.next())
        files[rows.text(0)] << rows.text(1);
    return files;
}
