/*
 * Puts a program folder right after a kill. A look without the lock decides whether there is
 * anything to do; only then is the folder locked, a pending change plan finished or undone, and
 * the leftover temporary files and half-made backups removed. The plan goes before the leftovers,
 * and its record is written by the writers here or by the one handed in. What was done is gathered
 * into a single log line.
 */
#include "folder/FolderRecovery.h"

#include "db/AuditTrail.h"
#include "folder/KeptCopiesShift.h"
#include "folder/RunLog.h"
#include "platform/FileChange.h"
#include "platform/fileTexts.h"
#include "platform/FolderLock.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The program folder and the folders of kept copies.
QStringList foldersOf(const QString& folder)
{
    // The program folder must stay first: hasLeftovers and removeLeftovers take constFirst() for
    // it.
    QStringList folders{folder};
    const QDir sent(QDir(folder).filePath(QStringLiteral("sent")));
    for (const QString& company : sent.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << sent.filePath(company);
    return folders;
}

// What earlier versions left when they were killed: database copies staged
// beside their targets and a template being built.
bool isOldLeftover(const QString& name)
{
    // The digits are required: ravarivo3.mdb.new and template.mdb.part-journal match,
    // ravarivo.mdb.new does not.
    static const QRegularExpression pattern(QStringLiteral("^(ravarivo\\d+|template)\\.mdb\\.(new|part)(-journal)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

bool hasLeftovers(const QStringList& folders)
{
    for (const QString& folder : folders) {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            // The old names count in the program folder alone, because removeLeftovers deletes
            // them only there; counted under sent as well, they would make every start take the
            // lock for nothing.
            if (WholeFile::isLeftover(name) || (folder == folders.constFirst() && isOldLeftover(name)))
                return true;
        }
    }
    return false;
}

int removeLeftovers(const QStringList& folders)
{
    int removed = 0;
    for (const QString& folder : folders)
        removed += WholeFile::removeLeftovers(folder).size();
    QDir program(folders.constFirst());
    for (const QString& name : program.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // A file that could not be removed is not counted, so the log tells only of what is gone.
        if (isOldLeftover(name) && program.remove(name))
            ++removed;
    }
    return removed;
}

QStringList unfinishedBackupsIn(const QString& parent)
{
    return QDir(parent).entryList({u'*' + FolderRecovery::unfinishedBackupSuffix()},
                                  QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

QString FolderRecovery::backupFolderName()
{
    return QStringLiteral("backup");
}

QString FolderRecovery::unfinishedBackupSuffix()
{
    return QStringLiteral(".part");
}

int FolderRecovery::removeUnfinishedBackups(const QString& parent)
{
    int removed = 0;
    // A backup folder that could be removed only in part counts as 0 and is found again at the
    // next start.
    for (const QString& name : unfinishedBackupsIn(parent))
        removed += QDir(QDir(parent).filePath(name)).removeRecursively() ? 1 : 0;
    return removed;
}

void FolderRecovery::run(const QString& folder, const RunLog& log, const RecordFinisher& finishRecord)
{
    if (!QDir(folder).exists())
        return;
    const QStringList folders = foldersOf(folder);
    const QString backups = QDir(folder).filePath(backupFolderName());
    // Looked at without the lock, so that a start on a tidy folder neither waits for another
    // program nor leaves a trace.
    if (!FileChange::pending(folder) && !hasLeftovers(folders) && unfinishedBackupsIn(backups).isEmpty())
        return;
    const FolderLock lock(folder);
    QStringList done;
    // Asked again now that the lock is held: the other program may have finished the change since
    // the first look.
    if (FileChange::pending(folder)) {
        // A company change's audit row and kept copies are this room's own;
        // the bank files' record belongs to the room that handed it in.
        const auto outcome = FileChange::recover(folder, [&](const QJsonObject& record) {
            // A removal carries both, the copies moved before the row is written.
            if (KeptCopiesShift::isPlan(record))
                KeptCopiesShift::carryOut(folder, record);
            if (AuditTrail::isPlannedRow(record))
                AuditTrail::recordPlanned(folder, record, true);
            // Only a record that is neither a removal's nor an audit row goes to the caller's
            // writer.
            if (!KeptCopiesShift::isPlan(record) && !AuditTrail::isPlannedRow(record))
                finishRecord(folder, record);
        });
        done << (outcome == FileChange::Outcome::Finished ? FileTexts::logChangeFinished : FileTexts::logChangeUndone);
    }
    if (const int removed = removeLeftovers(folders))
        done << FileTexts::logLeftoversRemoved.arg(removed);
    if (const int removed = removeUnfinishedBackups(backups))
        done << FileTexts::logUnfinishedBackupsRemoved.arg(removed);
    if (!done.isEmpty())
        log.WriteLog(done.join(u"；"_qs));
}
