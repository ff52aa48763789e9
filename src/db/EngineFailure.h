#pragma once

#include "platform/Failure.h"

class QSqlError;

// A Failure for what the engine refused, told in the program's language:
// a lock held past the busy time, a write that changed nothing, a read.
namespace EngineFailure {
enum class Kind { Read, Write };
Failure of(const QSqlError& error, Kind kind);
// Reads for SELECT and PRAGMA, writes for everything else.
Kind kindOf(const QString& statement);
}
