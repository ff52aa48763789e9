#include "db/ChangeWatcher.h"

#include "db/Engine.h"
#include "db/EngineFailure.h"
#include "db/PgDriver.h"
#include "db/Sql.h"
#include "platform/Failure.h"

#include <QSqlDriver>

namespace {
// A folder is looked at this often; a clerk back at the window sees the
// change at once (look()).
constexpr int pollMs = 2000;
// Notices that come within this time are one change to show.
constexpr int gatherMs = 50;
}

ChangeWatcher::ChangeWatcher(const QSqlDatabase& db, QObject* parent) : QObject(parent), m_db(db)
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(gatherMs);
    connect(&m_gather, &QTimer::timeout, this, &ChangeWatcher::changed);
    if (Engine::isServer(m_db)) {
        QSqlDriver* driver = m_db.driver();
        // The connection's own commits are no news to the window using it.
        connect(driver, &QSqlDriver::notification, this,
                [this](const QString&, QSqlDriver::NotificationSource source, const QVariant&) {
                    if (source == QSqlDriver::OtherSource)
                        m_gather.start();
                });
        if (!driver->subscribeToNotification(PgDriver::changeChannel(Engine::companyName(m_db))))
            throw EngineFailure::of(driver->lastError(), EngineFailure::Kind::Read);
        return;
    }
    m_version = dataVersion();
    m_poll.setInterval(pollMs);
    connect(&m_poll, &QTimer::timeout, this, &ChangeWatcher::look);
    m_poll.start();
}

void ChangeWatcher::look()
{
    if (Engine::isServer(m_db))
        return;
    qint64 now = m_version;
    try {
        now = dataVersion();
    } catch (const Failure&) {
        // Busy or gone: the next look tries again, and the clerk's next
        // command reports what stays wrong.
        return;
    }
    if (now == m_version)
        return;
    m_version = now;
    m_gather.start();
}

qint64 ChangeWatcher::dataVersion() const
{
    return Sql::scalar(m_db, QStringLiteral("PRAGMA data_version")).toLongLong();
}
