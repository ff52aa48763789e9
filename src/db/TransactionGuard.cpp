#include "db/TransactionGuard.h"

#include "db/EngineFailure.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

TransactionGuard::TransactionGuard(QSqlDatabase& db) : m_db(db)
{
    if (m_db.driverName() == u"QSQLITE") {
        // Qt's transaction() sends a plain BEGIN, which takes no lock until
        // the first write and then fails at once on a clash.
        QSqlQuery begin(m_db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw EngineFailure::of(begin.lastError(), EngineFailure::Kind::Write);
    } else if (!m_db.transaction()) {
        throw EngineFailure::of(m_db.lastError(), EngineFailure::Kind::Write);
    }
    m_open = true;
}

TransactionGuard::~TransactionGuard()
{
    if (m_open)
        m_db.rollback();
}

void TransactionGuard::commit()
{
    if (!m_db.commit()) {
        const QSqlError reason = m_db.lastError();
        m_db.rollback();
        m_open = false;
        throw EngineFailure::of(reason, EngineFailure::Kind::Write);
    }
    m_open = false;
}
