#pragma once

#include "platform/Failure.h"

class QSqlError;

// A Failure for what the engine refused, told in the program's language:
// a lock held past the busy time, a write that changed nothing, a read.
// A row refused because a unique key already holds its values: with the
// numbering serialized this means another program numbered at the same
// moment, and the whole change may be tried again.
class KeyClash : public Failure {
public:
    using Failure::Failure;
};

namespace EngineFailure {
enum class Kind { Read, Write };
Failure of(const QSqlError& error, Kind kind);
// Reads for SELECT and PRAGMA, writes for everything else.
Kind kindOf(const QString& statement);
}
