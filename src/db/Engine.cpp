#include "db/Engine.h"

#include "db/PgDriver.h"
#include "db/Sql.h"
#include "db/texts.h"
#include "platform/Failure.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>

bool Engine::isServer(const QSqlDatabase& db)
{
    return db.driverName() == PgDriver::driverName();
}

sqlite3* Engine::sqliteHandle(const QSqlDatabase& db)
{
    if (db.driverName() != u"QSQLITE")
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool Engine::hasIndex(const QSqlDatabase& db, const QString& name)
{
    const QString statement = isServer(db)
        ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?")
        : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
    return Sql::scalar(db, statement, {name}).toLongLong() > 0;
}

bool Engine::hasTable(const QSqlDatabase& db, const QString& name)
{
    // A read of the catalogue that fails (a lock held past the busy time)
    // throws: it must never pass for a table that is not there.
    if (!isServer(db))
        return Sql::scalar(db,
                           QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                          "AND name = ? COLLATE NOCASE"),
                           {name})
                   .toLongLong()
            > 0;
    if (const auto* server = qobject_cast<const PgDriver*>(db.driver()); server->companyTables())
        return server->companyTables()->contains(name, Qt::CaseInsensitive);
    return Sql::scalar(db,
                       QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                      "WHERE table_schema = current_schema() AND table_name = ?"),
                       {name.toLower()})
               .toLongLong()
        > 0;
}

QStringList Engine::tableNames(const QSqlDatabase& db)
{
    // Read as a statement rather than through the driver's tables(), which
    // answers a lock held past the busy time with no tables at all.
    QStringList names;
    QSqlQuery rows = Sql::exec(db, isServer(db) ? QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                                 "WHERE table_schema = current_schema()")
                                                : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                                 "UNION ALL SELECT name FROM sqlite_temp_master "
                                                                 "WHERE type = 'table'"));
    while (rows.next())
        names << rows.value(0).toString();
    names.sort();
    return names;
}

Engine::Catalogue Engine::catalogue(const QSqlDatabase& db)
{
    // A failed read throws: a lock held past the busy time must never pass
    // for a company without its tables.
    QSqlQuery rows = Sql::exec(
        db, isServer(db) ? QStringLiteral("SELECT 'table', table_name FROM information_schema.tables "
                                          "WHERE table_schema = current_schema() UNION ALL "
                                          "SELECT 'index', indexname FROM pg_indexes WHERE schemaname = current_schema()")
                         : QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'index')"));
    Catalogue catalogue;
    while (rows.next())
        (rows.value(0).toString() == u"table" ? catalogue.tables : catalogue.indexes) << rows.value(1).toString();
    return catalogue;
}

QString Engine::tableDefinition(const QSqlDatabase& db, const QString& statement)
{
    if (!isServer(db))
        return statement;
    QString server = statement;
    server.replace(QRegularExpression(QStringLiteral("\\bINTEGER\\b")), QStringLiteral("BIGINT"));
    return server;
}

QString Engine::zeroPadded(const QSqlDatabase& db, const QString& expression, int width)
{
    return isServer(db) ? QStringLiteral("lpad(CAST(%1 AS TEXT), %2, '0')").arg(expression).arg(width)
                        : QStringLiteral("printf('%0") + QString::number(width) + QStringLiteral("d', ") + expression
                              + u')';
}

void Engine::lockSeries(const QSqlDatabase& db, const QString& series)
{
    if (isServer(db))
        Sql::exec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(current_schema() || ?))"), {series});
}

QString Engine::companyName(const QSqlDatabase& db)
{
    if (isServer(db))
        return Sql::scalar(db, QStringLiteral("SELECT current_schema()")).toString();
    return db.databaseName().section(u'?', 0, 0).section(u'/', -1);
}

QString Engine::lockingRows(const QSqlDatabase& db, const QString& select)
{
    return isServer(db) ? select + QStringLiteral(" FOR UPDATE NOWAIT") : select;
}

void Engine::readOneMoment(const QSqlDatabase& db)
{
    if (isServer(db))
        Sql::exec(db, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
}

QString Engine::quotedSchema(const QSqlDatabase& db, const QString& schema)
{
    return db.driver()->escapeIdentifier(schema, QSqlDriver::TableName);
}

namespace {
// The key every connection to one company shares.
const QString companyKey = QStringLiteral("hashtext('ravarivo.company.' || ?)");
}

void Engine::useCompanySchema(const QSqlDatabase& db, const QString& schema)
{
    Sql::exec(db, QStringLiteral("SET search_path TO %1").arg(quotedSchema(db, schema)));
    // A company moved to a folder lives there now; a list set up before
    // moves were kept has no such column and no company moved.
    // (An office database without the shared list, a copy's target, has none moved.)
    const bool listed =
        Sql::scalar(db, QStringLiteral("SELECT to_regclass('public.company_list') IS NOT NULL")).toBool();
    const QString moved = !listed ? QString()
                                  : Sql::scalar(db,
                                                QStringLiteral("SELECT to_jsonb(c) ->> 'cl_moved' FROM "
                                                               "public.company_list c WHERE c.cl_schema = ?"),
                                                {schema})
                                        .toString();
    if (!moved.isEmpty())
        throw Failure(DbTexts::movedToFolder.arg(moved));
    Sql::exec(db, QStringLiteral("SELECT pg_advisory_lock_shared(%1)").arg(companyKey), {schema});
}

Engine::CompanyEntry Engine::enterCompany(const QSqlDatabase& db, const QString& schema)
{
    // A schema that is gone is told as such by its missing tables.
    QSqlQuery row = Sql::exec(
        db,
        QStringLiteral("SELECT allowed, CASE WHEN allowed THEN set_config('search_path', quote_ident(?), false) END, "
                       "CASE WHEN allowed THEN pg_advisory_lock_shared(%1) IS NULL END, "
                       "CASE WHEN allowed THEN (SELECT string_agg(table_name, ',') FROM information_schema.tables "
                       "WHERE table_schema = ?) END, "
                       "CASE WHEN allowed THEN (SELECT string_agg(indexname, ',') FROM pg_indexes "
                       "WHERE schemaname = ?) END, "
                       // Where the company moved to a folder (a list made before moves were
                       // kept has no such column, an office database without the list none).
                       "CASE WHEN to_regclass('public.company_list') IS NOT NULL THEN (xpath('/table/row/m/text()', "
                       "query_to_xml(format('SELECT to_jsonb(c) ->> ''cl_moved'' AS m FROM public.company_list c "
                       "WHERE c.cl_schema = %L', ?::text), false, false, '')))[1]::text END "
                       "FROM (SELECT coalesce((SELECT has_schema_privilege(session_user, oid, 'USAGE') "
                       "FROM pg_namespace WHERE nspname = ?), true) AS allowed) AS login")
            .arg(companyKey),
        {schema, schema, schema, schema, schema, schema});
    row.next();
    if (const QString moved = row.value(5).toString(); !moved.isEmpty())
        throw Failure(DbTexts::movedToFolder.arg(moved));
    CompanyEntry entry;
    entry.allowed = row.value(0).toBool();
    entry.catalogue.tables = row.value(3).toString().split(u',', Qt::SkipEmptyParts);
    entry.catalogue.indexes = row.value(4).toString().split(u',', Qt::SkipEmptyParts);
    return entry;
}

bool Engine::takeCompany(const QSqlDatabase& db, const QString& schema)
{
    return Sql::scalar(db, QStringLiteral("SELECT pg_try_advisory_xact_lock(%1)").arg(companyKey), {schema}).toBool();
}

bool Engine::isKeyClash(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    // PostgreSQL's unique_violation; SQLite's constraint codes (the extended
    // ones for a unique index or primary key, or the plain one).
    if (code == u"23505" || code == u"2067" || code == u"1555")
        return true;
    return code == u"19" && error.databaseText().contains(QStringLiteral("UNIQUE constraint failed"));
}

bool Engine::isLockRefused(const QSqlError& error)
{
    return error.nativeErrorCode() == u"55P03";  // lock_not_available
}
