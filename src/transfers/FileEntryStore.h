#pragma once

#include "platform/Refusal.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// One entry of a current file as the file grid shows it: joined with the
// employee, whose name and account are empty once the employee is removed.
struct FileEntry {
    QString seqno;
    QString id;
    QString name;
    QString acno;
    std::optional<qint64> amount;
    QString memo;
    QString fileno;
    QString description;
};

// What the clerk typed for a new entry.
struct EntryDraft {
    QString id;
    QString amount;
    QString memo;
};

// The entries of current files: reading them in grid order, the total,
// adding one, editing amount and memo in place and deleting one.
// Statements the engine refuses throw Failure.
class FileEntryStore {
public:
    explicit FileEntryStore(QSqlDatabase& db);

    bool hasFile(const QString& fileno) const;
    // In the order of the employee number.
    QList<FileEntry> entries(const QString& fileno) const;
    // The same, each entry handed over as it is read: a listing need not
    // hold the whole file.
    void forEachEntry(const QString& fileno, const std::function<void(const FileEntry&)>& visit) const;
    // The entries numbered after `seqno`, in the same order: those added
    // since a reading that ended there.
    QList<FileEntry> entriesAfter(const QString& fileno, const QString& seqno) const;
    qint64 total(const QString& fileno) const;

    // The name of the employee with that number (trimmed, quote rule
    // applied), empty for a nameless one; nothing when there is none.
    std::optional<QString> employeeName(const QString& id) const;

    // The entry dialog's checks, in their order.
    std::optional<Refusal> check(const EntryDraft& draft) const;
    // Adds a checked entry under the file's next sequence number and
    // returns it; refused (Failure) past 99999 or for a draft check refuses.
    QString add(const QString& fileno, const EntryDraft& draft, const QString& description);
    // The clerk's new entry of an open file, from the window or the batch
    // tool: it takes the description the file's entries carry (the first in
    // grid order). A file without entries is no file: Failure.
    QString addToFile(const QString& fileno, const EntryDraft& draft);

    // In-grid edits of the entry as the grid shows it: a Collision when the
    // stored entry is no longer that (another clerk changed or removed it),
    // and nothing changes. The memo is stored through FixQuotes and handed
    // back as stored.
    void setAmount(const FileEntry& shown, qint64 amount);
    QString setMemo(const FileEntry& shown, const QString& memo);
    // Either or both in one change of the entry as stored now (the batch
    // tool, which shows nothing first); Failure when it is not there. The
    // memo as stored when one was given.
    std::optional<QString> setEntry(const QString& fileno, const QString& seqno, std::optional<qint64> amount,
                                    const std::optional<QString>& memo);

    // False when there was no such entry.
    bool remove(const QString& fileno, const QString& seqno);
    // The entry as the grid shows it; a Collision when it is no longer so.
    void remove(const FileEntry& shown);

    // Inside the caller's transaction: the file's entries as stored now, in
    // the order of their sequence numbers and without the employee's columns,
    // held against other clerks until the transaction ends (RowsInUse on a
    // server when another holds them). With a sequence number only that entry.
    QList<FileEntry> lockEntries(const QString& fileno, const std::optional<QString>& seqno = {}) const;
    // The same, each entry handed over as it is read: a cut-off or a
    // deletion of a large file need not hold it.
    void forEachLocked(const QString& fileno, const std::optional<QString>& seqno,
                       const std::function<void(const FileEntry&)>& visit) const;
    // Throws Collision unless the stored entries are those shown (compared by
    // the file's own columns, in any order).
    static void requireShown(const QList<FileEntry>& stored, const QList<FileEntry>& shown);

private:
    void visitEntries(const QString& condition, const QVariantList& values,
                      const std::function<void(const FileEntry&)>& visit) const;
    std::optional<QString> changeEntry(const QString& fileno, const QString& seqno, std::optional<qint64> amount,
                                       const std::optional<QString>& memo, const std::optional<FileEntry>& shown);
    bool removeEntry(const QString& fileno, const QString& seqno, const std::optional<FileEntry>& shown);

    QSqlDatabase& m_db;
};
