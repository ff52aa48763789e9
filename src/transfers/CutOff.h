#pragma once

#include "platform/Questions.h"
#include "transfers/TransferFileStore.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

class Clock;

// The cut-off, in the window and the batch tool alike. The clerk confirms
// it; a file whose bank file was never written, or that changed after its
// bank file, needs a second yes that says so (--force in the batch tool).
// An automatic backup of the folder goes first, and the cut-off's audit row
// names the warning passed.
namespace CutOff {

// Nothing when a question was declined (nothing changed). NoSuchFile before
// anything is asked or backed up. Given the entries a window shows, a
// Collision when the file is no longer those.
std::optional<CutOffResult> run(const QString& programFolder, QSqlDatabase& db, const Clock& clock,
                                const QString& fileno, Questions& questions,
                                const std::optional<QList<FileEntry>>& shown = std::nullopt);

}
