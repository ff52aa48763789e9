#pragma once

#include <QSqlDatabase>
#include <QStringList>

// A command given a file or history number that matches nothing is refused,
// never answered with an empty listing, register or bank file.
namespace FileKeys {
enum class Kind { Current, History };
void requireExisting(QSqlDatabase& db, Kind kind, const QStringList& keys);
}
