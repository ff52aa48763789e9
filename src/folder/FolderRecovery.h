#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

class RunLog;

// Run by both programs at start, before anything reads the program folder:
// a change a kill left half made is finished (or undone when it cannot be
// finished), and the temporary files of killed writes are removed. One line
// in the run log says what was done; a tidy folder is not touched. Throws
// Failure when the folder cannot be put right.
//
// The records a plan leaves to write (the bank files' record) belong to a
// higher room, which hands its writer in: finishRecord(folder, record).
namespace FolderRecovery {
using RecordFinisher = std::function<void(const QString& programFolder, const QJsonObject& record)>;
void run(const QString& folder, const RunLog& log, const RecordFinisher& finishRecord);

// A backup is made in a folder named <stamp>.part until it is whole; run()
// removes those a kill left in the program folder's own backup/.
QString backupFolderName();        // "backup"
QString unfinishedBackupSuffix();  // ".part"
// Removes the unfinished backups in parent; returns how many.
int removeUnfinishedBackups(const QString& parent);
}
