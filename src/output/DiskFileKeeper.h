#pragma once

#include "output/DiskFileLog.h"
#include "output/SentCopies.h"

#include <QJsonObject>
#include <optional>

class Clock;

// Writes a bank file together with the proof of it: its record in
// diskfile_log and a copy of its bytes under sent/. The three go in place
// together or not at all, across a kill too (the program folder carries a
// plan for the next start). A company file from before the record table
// keeps nothing and is asked nothing; the bank file is written all the same.
class DiskFileKeeper {
public:
    // For the company database strConn names, in its program folder.
    DiskFileKeeper(const QSqlDatabase& db, const QString& strConn, const Clock& clock);

    // The latest earlier write of any of these files, if one is recorded.
    std::optional<DiskFileLogEntry> earlierWrite(DiskFileSource source, const QStringList& filenos) const;

    // Puts the bank file result holds at target, with its record and kept
    // copy. Throws Failure when any of them cannot be written; then the
    // target is the old file and nothing is recorded or kept.
    void write(DiskFileSource source, const QStringList& filenos, const QString& target,
               const DiskFileResult& result) const;

    // The last step of a plan a kill left in programFolder: the record, once,
    // after the kept copy is found to hold the bytes it is recorded with.
    static void finishRecord(const QString& programFolder, const QJsonObject& record);

    // "上次製作：2009/10/20 09:30（檔案 0910200001）"
    static QString describe(const DiskFileLogEntry& entry);

private:
    DiskFileLog m_log;
    QString m_databaseFile;  // full path
    std::optional<SentCopies> m_copies;
    const Clock& m_clock;
};
