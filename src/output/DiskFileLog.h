#pragma once

#include "output/DiskFileWriter.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// One record of a bank file as the bank reads it: who is paid how much.
struct SentRecord {
    QString account;
    qint64 amount = 0;
};
// The records of a bank file's bytes.
QList<SentRecord> sentRecordsOf(const QByteArray& content);

// What of a bank file about to be written was paid already.
struct SentBefore {
    int records = 0;     // its records whose account and amount an earlier file paid
    QList<QDate> days;   // the days those earlier files were written, oldest first
};

// One bank file as it was written.
struct DiskFileLogEntry {
    QDateTime written;
    DiskFileSource source = DiskFileSource::Current;
    QStringList filenos;  // in the order they were chosen
    QString target;       // the bank file's full path
    int records = 0;
    qint64 total = 0;
    QString sha256;       // of the bytes written, lower-case hex
    QString copy;         // the kept copy's full path
    QList<SentRecord> sent;  // its records, in file order
    QStringList overrides;   // the flags of the questions answered yes, for the audit
};

// The record of every bank file written, in the company database's
// diskfile_log. Statements throw Failure.
class DiskFileLog {
public:
    explicit DiskFileLog(const QSqlDatabase& db) : m_db(db) {}

    // Adds the entry, its records and the written state of its files in one
    // transaction, unless the same write is recorded already, so a change
    // finished again at a start-up records it once.
    void add(const DiskFileLogEntry& entry) const;
    // The same inside the caller's transaction.
    void record(const DiskFileLogEntry& entry) const;
    QList<DiskFileLogEntry> newestFirst() const;
    // When a file of exactly these bytes was last written since then, if at all.
    std::optional<QDateTime> lastWriteSince(const QString& sha256, const QDateTime& since) const;
    // Which of these records files written since then paid already: a
    // record counts as often as earlier files paid its account that amount.
    SentBefore sentSince(const QList<SentRecord>& records, const QDateTime& since) const;

    static QString modeText(DiskFileSource source);
    static DiskFileSource sourceOf(const QString& modeText);

private:
    QSqlDatabase m_db;
};
