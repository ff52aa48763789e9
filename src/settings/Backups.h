#pragma once

#include "platform/Clock.h"
#include "platform/Questions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One backup: a folder yyyyMMdd-HHmmss holding the registry, a copy of every
// company database and backup.json, which names them with their SHA-256.
struct BackupInfo {
    enum class Kind { Manual, Automatic, BeforeRestore };
    QString path;
    QDateTime made;
    Kind kind = Kind::Manual;
    int companies = 0;
};

// Backups of a program folder: the registry and every company's database,
// each copied by the engine and checked with integrity_check, put in place
// as one folder (a kill leaves no half backup). A restore puts one back all
// or nothing through the folder's change plan, after keeping the current
// state as a backup of its own. Refusals and failures throw Failure.
//
// A program that holds a company open must close it before a restore: the
// restored file replaces the one its connection reads.
//
// A folder whose companies live on a server is backed up through the copy
// between stores: each company into a database file of the backup, with a
// registry listing them as a folder's. Its restore is refused (the
// server's own tools restore the server); the backup restores into a folder.
class Backups {
public:
    explicit Backups(QString programFolder, const Clock& clock = Clock::system());

    static constexpr int keptAutomatic = 10;

    // The folder backups go to when none is given: backup/ of the program folder.
    QString defaultParent() const;
    // Makes a backup in parent (default: defaultParent()) and returns its
    // folder. Automatic backups beyond the newest keptAutomatic there go.
    QString make(BackupInfo::Kind kind, const QString& parent = {}) const;
    // The backup before a change that cannot be taken back (a cut-off, a
    // deletion, a replaced list): its failure stops the change, told with
    // automaticFailed.
    QString makeAutomatic() const;
    // The backups in parent, newest first.
    QList<BackupInfo> list(const QString& parent = {}) const;
    static BackupInfo read(const QString& backupFolder);
    // "manual", "automatic" or "before-restore", as backup.json records it.
    static QString kindName(BackupInfo::Kind kind);
    // Puts the backup back once the clerk says so (--yes in the batch tool):
    // every company and the registry, or only company (its database and its
    // details), the others left as they are. The bank files written and the
    // audit rows recorded since the backup are kept (RestoreCarry). Returns
    // the folder of the state kept before it; nothing when declined.
    // beforeReplace runs once the clerk has said yes, before any file is
    // replaced (the window closes its company there).
    std::optional<QString> restore(const QString& backupFolder, Questions& questions,
                                   std::optional<int> company = std::nullopt,
                                   const std::function<void()>& beforeReplace = {}) const;

private:
    QString makeLocked(BackupInfo::Kind kind, const QString& parent) const;
    void prune(const QString& parent) const;

    QString m_folder;
    const Clock& m_clock;
};
