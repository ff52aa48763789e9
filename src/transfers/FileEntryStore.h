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

    // In-grid edits; Failure when the entry is not there. The memo is
    // stored through FixQuotes and handed back as stored.
    void setAmount(const QString& fileno, const QString& seqno, qint64 amount);
    QString setMemo(const QString& fileno, const QString& seqno, const QString& memo);

    // False when there was no such entry.
    bool remove(const QString& fileno, const QString& seqno);

private:
    void visitEntries(const QString& condition, const QVariantList& values,
                      const std::function<void(const FileEntry&)>& visit) const;
    void update(const QString& statement, const QVariantList& values);

    QSqlDatabase& m_db;
};
