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
