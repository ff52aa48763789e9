#pragma once

#include "db/ConnectionString.h"
#include "output/DiskFileLog.h"
#include "output/SentCopies.h"

#include <QJsonObject>
#include <functional>
#include <optional>

class Clock;

// Writes a bank file together with the proof of it: its record in
// diskfile_log and a copy of its bytes under sent/. The three go in place
// together or not at all, across a kill too (the program folder carries a
// plan for the next start). A company file from before the record table
// keeps nothing and is asked nothing; the bank file is written all the same.
class DiskFileKeeper {
public:
    // For the company strConn opens (db), of the program folder
    // programFolder: its plan, lock and kept copies go there, on a server
    // too, where strConn names no folder.
    DiskFileKeeper(const QSqlDatabase& db, const QString& strConn, QString programFolder, const Clock& clock);

    // What of this bank file went to the bank already, told as a finding
    // (the window adds its question, the batch tool its refusal): the same
    // bytes written before, or records whose account and amount a bank file
    // of the last days paid. Nothing when none of it was sent; file numbers
    // play no part, as a number is drawn again after a cut-off.
    std::optional<QString> paidBefore(const DiskFileResult& result) const;

    // Puts the bank file result holds at target, with its record and kept
    // copy. Throws Failure when any of them cannot be written; then the
    // target is the old file and nothing is recorded or kept. The chosen
    // files are held from before the bytes are read again to the record:
    // a Collision when another clerk changed them since result was composed,
    // RowsInUse on a server while another cuts one off or writes it.
    void write(DiskFileSource source, const QStringList& filenos, const QString& target,
               const DiskFileResult& result) const;
    // A target of "-" is the caller's own stream (the batch tool's standard
    // output): nothing is written for it here, the record and the kept copy
    // go in as for a file, and the caller hands the bytes on after that.
    // Any other target is recorded by its absolute path.
    static bool isCallersStream(const QString& target) { return target == u"-"; }

    // As write, for a caller that asks nobody in between (the batch tool):
    // the files are held, their bank file composed once and handed to
    // approve, which refuses it by throwing; then it is written as above.
    DiskFileResult composeAndWrite(DiskFileSource source, const QStringList& filenos, const QString& target,
                                   const std::function<void(const DiskFileResult&)>& approve) const;

    // The last step of a plan a kill left in programFolder: the record, once,
    // after the kept copy is found to hold the bytes it is recorded with,
    // in the company the plan names (its file in the folder, or its schema
    // on the server it names).
    static void finishRecord(const QString& programFolder, const QJsonObject& record);

private:
    // SHA-256 of the bytes, lower-case hex. Asking about and then writing
    // the same bytes hashes them once.
    QString digestOf(const QByteArray& content) const;
    // Holds the files, takes the bytes from heldResult, and writes them.
    void writeHeld(DiskFileSource source, const QStringList& filenos, const QString& target,
                   const std::function<DiskFileResult(const DiskFileWriter&)>& heldResult) const;

    QSqlDatabase m_db;
    DiskFileLog m_log;
    QString m_programFolder;
    ConnectionString m_store;
    std::optional<SentCopies> m_copies;
    const Clock& m_clock;
    mutable QByteArray m_digested;
    mutable QString m_digest;
};
