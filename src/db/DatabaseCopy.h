#pragma once

#include "platform/WholeFile.h"

#include <QString>

// Copies of a company database made by the engine itself (VACUUM INTO, one
// consistent read of the source): a hot journal beside the source is rolled
// back before it is read, and another program's transaction neither travels
// with the copy nor is lost by it. Never a copy of the raw bytes.
namespace DatabaseCopy {
// The copy of the database file source, staged as the new content of target;
// then, when given, more work on the staged file at path before it is synced.
// Throws Failure naming the file and the engine's or system's reason.
StagedFile stage(const QString& source, const QString& target,
                 const std::function<void(const QString& path)>& then = {});
// Copies source over target whole, or leaves target as it was.
void copy(const QString& source, const QString& target);
// Lets the engine roll back a hot journal left beside a database by a killed
// write. A file that is not a company database is left as it is.
void settle(const QString& path);
// What the engine's integrity_check says of the database file at path:
// "ok" when it is sound.
QString integrity(const QString& path);
// The journal file the engine keeps beside a database.
QString journalOf(const QString& path);
}
