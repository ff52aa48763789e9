#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlError;

// Where SQLite and a PostgreSQL server differ. Every statement that cannot
// be written the same way for both engines asks here; the stores stay
// portable SQL everywhere else.
namespace Engine {
bool isServer(const QSqlDatabase& db);
// Whether the database (on the server: the company's own schema) has an
// index of this name.
bool hasIndex(const QSqlDatabase& db, const QString& name);
// The engine refused a row because a unique key already holds its values.
bool isKeyClash(const QSqlError& error);
}
