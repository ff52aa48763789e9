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

    // As write, the bank file composed with the files held: the company's
    // record of bank files is held too (on a server another clerk's bank
    // file of the company waits), its bytes handed to approve, which may
    // refuse it by throwing; then it is written and recorded, the overrides
    // (the questions answered yes) named in the record, before the holds
    // are let go. What was asked about is what is recorded.
    DiskFileResult composeAndWrite(DiskFileSource source, const QStringList& filenos, const QString& target,
                                   const std::function<void(const DiskFileResult&)>& approve,
                                   const QStringList& overrides = {}) const;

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
                   const std::function<DiskFileResult(const DiskFileWriter&)>& heldResult,
                   const QStringList& overrides = {}) const;

    QSqlDatabase m_db;
    DiskFileLog m_log;
    QString m_programFolder;
    ConnectionString m_store;
    std::optional<SentCopies> m_copies;
    const Clock& m_clock;
    mutable QByteArray m_digested;
    mutable QString m_digest;
};
