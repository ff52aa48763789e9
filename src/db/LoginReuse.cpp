/*
 * Parks open connections by name in the thread's innermost LoginReuse, found through a
 * thread-local pointer. keep files one under its key, take hands it out once, and the destructor
 * closes whatever was not taken. Objects nest, so they must end in the reverse order of their
 * making.
 */
#include "db/LoginReuse.h"

#include <QSqlDatabase>

namespace {
thread_local LoginReuse* current = nullptr;

// libpq reads the service's host and login from these files: the same
// service name under another file is another login.
QString keyOf(const QString& service)
{
    return service + u'\n' + qEnvironmentVariable("PGSERVICEFILE") + u'\n' + qEnvironmentVariable("PGPASSFILE");
}

void closeConnection(const QString& name)
{
    // The handle here is a temporary, gone before removeDatabase, which warns while a copy is
    // still in use.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}
}

LoginReuse::LoginReuse() : m_outer(current)
{
    current = this;
}

LoginReuse::~LoginReuse()
{
    current = m_outer;
    for (const Kept& kept : m_kept)
        closeConnection(kept.connectionName);
}

std::optional<QString> LoginReuse::take(const QString& service)
{
    if (!current)
        return std::nullopt;
    const QString key = keyOf(service);
    for (qsizetype i = 0; i < current->m_kept.size(); ++i) {
        if (current->m_kept.at(i).key == key)
            return current->m_kept.takeAt(i).connectionName;
    }
    return std::nullopt;
}

bool LoginReuse::keep(const QString& service, const QString& connectionName)
{
    if (!current)
        return false;
    current->m_kept << Kept{keyOf(service), connectionName};
    return true;
}
