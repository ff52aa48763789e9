#include "db/TransactionGuard.h"

#include "platform/Failure.h"

#include <QSqlError>

TransactionGuard::TransactionGuard(QSqlDatabase& db) : m_db(db)
{
    if (!m_db.transaction())
        throw Failure(m_db.lastError().text());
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
        const QString reason = m_db.lastError().text();
        m_db.rollback();
        m_open = false;
        throw Failure(reason);
    }
    m_open = false;
}
