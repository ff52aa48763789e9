/*
 * Copies, checks and recovers database files by opening each through a Connection and leaving the
 * work to SQLite. copy() is stage() followed at once by putInPlace(); a caller with more to do
 * before the target changes uses stage() itself.
 */
#include "db/DatabaseCopy.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"
#include "platform/fileTexts.h"

#include <QFileInfo>

namespace {

QString strConnOf(const QString& path)
{
    const QFileInfo info(path);
    return ConnectionString::build(info.absolutePath(), info.fileName());
}

} // namespace

StagedFile DatabaseCopy::stage(const QString& source, const QString& target,
                               const std::function<void(const QString& path)>& then)
{
    // Opened outside the callback, so a source that cannot be opened throws its own Failure and is
    // not reported as a target that could not be written.
    Connection connection(strConnOf(source));
    return StagedFile::produce(target, [&](const QString& path) {
        try {
            Sql::exec(connection.db(), QStringLiteral("VACUUM INTO ?"), {path});
            if (then)
                then(path);
        } catch (const Failure& failure) {
            // Failures of the extra work end here too. The message names the target, since path is
            // only the staged file.
            throw SystemFailure(FileTexts::notWritten.arg(shownPath(target), failure.message()));
        }
    });
}

void DatabaseCopy::copy(const QString& source, const QString& target)
{
    stage(source, target).putInPlace();
}

void DatabaseCopy::settle(const QString& path)
{
    if (!QFileInfo::exists(journalOf(path)) || !QFileInfo(path).isFile())
        return;
    try {
        Connection connection(strConnOf(path));  // its first read rolls the journal back
    } catch (const Failure&) {
        // Not a company database: nothing of ours to roll back.
    }
}

QString DatabaseCopy::integrity(const QString& path)
{
    Connection connection(strConnOf(path));
    QSqlQuery query = Sql::exec(connection.db(), QStringLiteral("PRAGMA integrity_check"));
    QStringList verdict;
    // The check gives one row for each problem found, or a single "ok".
    while (query.next())
        verdict << query.value(0).toString();
    return verdict.join(u"; ");
}

QString DatabaseCopy::journalOf(const QString& path)
{
    return path + QStringLiteral("-journal");
}
