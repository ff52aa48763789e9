#include "db/Connection.h"

#include "db/BusyWait.h"
#include "db/CompanyRights.h"
#include "db/ConnectionString.h"
#include "db/Engine.h"
#include "db/LoginReuse.h"
#include "db/PgDriver.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/StatementTrace.h"
#include "db/rightsTexts.h"
#include "platform/Failure.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QUrl>

namespace {
// A libpq service is a plain name: nothing in it can add other settings to
// the connection.
bool isServiceName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return plain.match(name).hasMatch();
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("ravarivo-%1").arg(counter.fetchAndAddRelaxed(1));
}
}

void Connection::openNew(const ConnectionString& parts, const QString& driver, const QString& what)
{
    const bool server = driver == u"QPSQL";
    if (server)
        PgDriver::registerDriver();
    m_db = QSqlDatabase::addDatabase(server ? PgDriver::driverName() : driver, m_name);
    if (driver == u"QSQLITE") {
        // mode=rw: SQLite must never make a new, empty company file.
        // Encoded, so that '#', '?', '%' and the like in a folder name stay
        // part of the path instead of starting the URI's query or fragment.
        m_db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(parts.database).absoluteFilePath())
                                 .toString(QUrl::FullyEncoded)
                             + QStringLiteral("?mode=rw"));
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        m_db.setUserName(parts.user);
        m_db.setPassword(parts.password);
    } else if (server) {
        // Host, database, user and password all come from libpq's service
        // and password files; nothing secret passes through this program.
        m_db.setConnectOptions(QStringLiteral("service=") + parts.service);
    } else {
        m_db.setDatabaseName(parts.database);
        m_db.setUserName(parts.user);
        m_db.setPassword(parts.password);
    }

    if (!m_db.open()) {
        const QString reason = m_db.lastError().text();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw SystemFailure(QStringLiteral("無法開啟資料庫 %1：%2").arg(what, reason));
    }
}

Connection::Connection(const QString& strConn) : m_strConn(strConn), m_name(nextConnectionName())
{
    const ConnectionString parts = ConnectionString::parse(strConn);
    const QString driver = parts.driver.isEmpty() ? QStringLiteral("QSQLITE") : parts.driver;
    const bool server = driver == u"QPSQL";
    // On a server without a company schema: the office's database itself.
    const bool office = server && parts.database.isEmpty();
    const QString what = office ? parts.service : parts.database;
    if (server && !isServiceName(parts.service))
        throw Failure(QStringLiteral("伺服器名稱不正確：%1").arg(parts.service));
    if (!server && !QFileInfo(parts.database).isFile())
        throw SystemFailure(QStringLiteral("找不到資料庫檔案：%1").arg(parts.database));

    if (const std::optional<QString> kept = server ? LoginReuse::take(parts.service) : std::nullopt) {
        m_name = *kept;
        m_db = QSqlDatabase::database(m_name, false);
    } else {
        openNew(parts, driver, what);
    }
    m_keepable = office;
    m_service = parts.service;
    try {
        if (office)
            return;
        // One look at the company's tables: on a server each question is a
        // round trip.
        Engine::Catalogue present;
        if (server) {
            const Engine::CompanyEntry entry = Engine::enterCompany(m_db, parts.database);
            if (!entry.allowed)
                throw Failure(RightsTexts::noRightToCompany.arg(CompanyRights::login(m_db), parts.database));
            present = entry.catalogue;
            qobject_cast<PgDriver*>(m_db.driver())->setCompanyTables(present.tables);
        } else {
            if (driver == u"QSQLITE") {
                BusyWait::install(Engine::sqliteHandle(m_db));
                StatementTrace::install(Engine::sqliteHandle(m_db));
                Sql::exec(m_db, QStringLiteral("PRAGMA journal_mode=DELETE"));
                Sql::exec(m_db, QStringLiteral("PRAGMA synchronous=FULL"));
            }
            present = Engine::catalogue(m_db);
        }
        const QStringList missing = Schema::missingTables(present);
        if (!missing.isEmpty())
            throw SystemFailure(QStringLiteral("%1 不是公司資料庫（缺少資料表 %2）")
                              .arg(parts.database, missing.join(QStringLiteral(", "))));
        m_upgrade = Schema::bringUpToDate(m_db, present);
    } catch (const Failure& failure) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        if (failure.message().contains(what))
            throw;
        throw SystemFailure(QStringLiteral("無法開啟資料庫 %1：%2").arg(what, failure.message()));
    }
}

Connection::~Connection()
{
    const auto* server = qobject_cast<const PgDriver*>(m_db.driver());
    if (m_keepable && server && server->isIdle() && LoginReuse::keep(m_service, m_name)) {
        m_db = QSqlDatabase();
        return;
    }
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}
