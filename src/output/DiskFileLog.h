#pragma once

#include "output/DiskFileWriter.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
};

// The record of every bank file written, in the company database's
// diskfile_log. An older company file has no such table: then there is
// nothing to read and add() must not be called. Statements throw Failure.
class DiskFileLog {
public:
    explicit DiskFileLog(const QSqlDatabase& db) : m_db(db) {}

    bool isAvailable() const;
    // Adds the entry unless the same write is recorded already, so a change
    // finished again at a start-up records it once.
    void add(const DiskFileLogEntry& entry) const;
    QList<DiskFileLogEntry> newestFirst() const;
    // The earlier writes, newest first, that held any of these files of the
    // same table (current and history numbers are separate series).
    QList<DiskFileLogEntry> writesOf(DiskFileSource source, const QStringList& filenos) const;

    static QString modeText(DiskFileSource source);
    static DiskFileSource sourceOf(const QString& modeText);

private:
    QSqlDatabase m_db;
};
