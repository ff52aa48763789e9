#include "db/Engine.h"

#include "db/Sql.h"

#include <QSqlError>

bool Engine::isServer(const QSqlDatabase& db)
{
    return db.driverName() == u"QPSQL";
}

bool Engine::hasIndex(const QSqlDatabase& db, const QString& name)
{
    const QString statement = isServer(db)
        ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = ?")
        : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
    return Sql::scalar(db, statement, {name}).toLongLong() > 0;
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
