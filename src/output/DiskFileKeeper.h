#pragma once

#include "output/DiskFileLog.h"
#include "output/SentCopies.h"

#include <optional>

class Clock;

// Keeps the proof of every bank file written: its record in diskfile_log and
// a copy of its bytes. A company file from before the record table keeps
// nothing and is asked nothing; the bank file is written all the same.
class DiskFileKeeper {
public:
    // copies: where the copies go; nothing keeps the record alone.
    DiskFileKeeper(const QSqlDatabase& db, std::optional<SentCopies> copies, const Clock& clock);
    // For the company database strConn names, in its program folder.
    DiskFileKeeper(const QSqlDatabase& db, const QString& strConn, const Clock& clock);

    // The latest earlier write of any of these files, if one is recorded.
    std::optional<DiskFileLogEntry> earlierWrite(DiskFileSource source, const QStringList& filenos) const;

    // Called once the bank file at target is complete as result tells.
    // Throws Failure when the copy or the record cannot be kept; then
    // neither is (a copy without its record is removed again).
    void keep(DiskFileSource source, const QStringList& filenos, const QString& target,
              const DiskFileResult& result) const;

    // "上次製作：2009/10/20 09:30（檔案 0910200001）"
    static QString describe(const DiskFileLogEntry& entry);

private:
    DiskFileLog m_log;
    std::optional<SentCopies> m_copies;
    const Clock& m_clock;
};
