#include "transfers/EmployeeDeletionStore.h"

#include "db/FixQuotes.h"
#include "db/Sql.h"

#include <QSqlQuery>

EmployeeDeletionStore::EmployeeDeletionStore(QSqlDatabase& db) : m_db(db) {}

bool EmployeeDeletionStore::removeOne(const QString& id)
{
    return Sql::exec(m_db, QStringLiteral("DELETE FROM employee WHERE em_id = ?"), {FixQuotes(id)}).numRowsAffected()
        > 0;
}

int EmployeeDeletionStore::removeAll()
{
    return Sql::exec(m_db, QStringLiteral("DELETE FROM employee")).numRowsAffected();
}
