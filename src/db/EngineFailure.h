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

// Rows another clerk holds for as long as a cut-off or a bank file takes:
// refused at once rather than waited for, nothing changed.
class RowsInUse : public Failure {
public:
    RowsInUse();
};

// What a window showed is no longer what is stored: another clerk changed
// or removed it since the window read it. Nothing was changed; the window
// reads the data anew.
class Collision : public Failure {
public:
    Collision();
};

namespace EngineFailure {
enum class Kind { Read, Write };
SystemFailure of(const QSqlError& error, Kind kind);
// The same, of the statement the engine refused, which the failure carries.
SystemFailure of(const QSqlError& error, const QString& statement);
// Reads for SELECT and PRAGMA, writes for everything else.
Kind kindOf(const QString& statement);
// Throws what the engine's refusal of the statement is: RowsInUse for a row
// lock held elsewhere, KeyClash for a unique key, else the Failure of().
[[noreturn]] void raise(const QSqlError& error, const QString& statement);
}
