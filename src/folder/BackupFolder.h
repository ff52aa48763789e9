#pragma once

#include <QString>

// Where a program folder keeps its own backups, and the mark of one still
// being made (what a kill leaves of it is never a backup).
namespace BackupFolder {
inline const QString name = QStringLiteral("backup");
inline const QString unfinishedSuffix = QStringLiteral(".part");
}
