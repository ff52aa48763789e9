/*
 * Turns an engine error into a Failure that callers can tell apart by type. raise() tests for a
 * refused row lock first, then for a unique key, and otherwise throws what of() built; whichever
 * it throws carries the statement.
 */
#include "db/EngineFailure.h"

#include "db/Engine.h"
#include "db/texts.h"

#include <QSqlError>

namespace {
// SQLITE_BUSY and SQLITE_LOCKED: another connection holds the lock.
bool isLock(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == u"5" || code == u"6";
}
}

RowsInUse::RowsInUse() : Failure(DbTexts::rowsInUse) {}

Collision::Collision() : Failure(DbTexts::changedMeanwhile) {}

SystemFailure EngineFailure::of(const QSqlError& error, Kind kind)
{
    // A lock outranks the kind: a SELECT refused with code 5 is told as busy, not as a failed
    // read.
    const QString what = isLock(error) ? DbTexts::busy
        : kind == Kind::Write          ? DbTexts::writeFailed
                                       : DbTexts::readFailed;
    return SystemFailure(DbTexts::withEngineText.arg(what, error.text().trimmed()));
}

EngineFailure::Kind EngineFailure::kindOf(const QString& statement)
{
    // Leading blanks and case do not matter, but a query that starts with WITH counts as a write.
    const QString head = statement.trimmed().section(u' ', 0, 0).toUpper();
    return head == u"SELECT" || head == u"PRAGMA" ? Kind::Read : Kind::Write;
}

SystemFailure EngineFailure::of(const QSqlError& error, const QString& statement)
{
    SystemFailure failure = of(error, kindOf(statement));
    failure.setStatement(statement);
    return failure;
}

void EngineFailure::raise(const QSqlError& error, const QString& statement)
{
    if (Engine::isLockRefused(error)) {
        RowsInUse inUse;
        inUse.setStatement(statement);
        throw inUse;
    }
    // Built before the key test because a KeyClash takes over its message.
    const SystemFailure failure = of(error, statement);
    if (Engine::isKeyClash(error)) {
        KeyClash clash(failure.message());
        clash.setStatement(statement);
        throw clash;
    }
    throw failure;
}
