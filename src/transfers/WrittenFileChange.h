#pragma once

#include "platform/Questions.h"
#include "transfers/FileStateStore.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

// Every change of a current file (an entry added, changed or deleted, the
// whole file deleted) goes through here, in the window and the batch tool
// alike. A file whose bank file is written changes only after the clerk has
// said so (--force in the batch tool): the bank file no longer matches it.
// A deletion is confirmed first as well. The change's audit row is then
// preceded by the override that let it through.
namespace WrittenFileChange {

enum class Change { AddEntry, SetEntry, DeleteEntry, DeleteFile };

// The questions before change on a file in this state; false: leave the file
// as it is.
bool mayChange(const FileState& state, Change change, Questions& questions);

// Asks about the file as db holds it now and, when it may change, runs
// write with the overrides recorded. False when a question was declined.
bool run(const QSqlDatabase& db, const QString& fileno, Change change, Questions& questions,
         const std::function<void()>& write);

}
