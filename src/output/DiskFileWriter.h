#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "output/DiskRecord.h"

// Which table the chosen files live in: current files (file mode) or
// history files (history mode).
enum class DiskFileSource { Current, History };

// What a bank file holds (or, before it is written, will hold).
struct DiskFileResult {
    int records = 0;
    qint64 total = 0;  // sum of the amounts written
    qint64 bytes = 0;
    QByteArray content;  // the bytes themselves
};

// Writes the bank's salary transfer file of the chosen transfer files: every
// non-zero entry of the chosen current files, or every entry of the chosen
// history files, ordered by file number and then employee number.
class DiskFileWriter {
public:
    explicit DiskFileWriter(const QSqlDatabase& db) : m_db(db) {}

    // Every record is built before a byte is written, and the file goes to a
    // temporary file in the target folder that replaces the target only when
    // complete: a refusal or a failure (with the error's own description)
    // throws Failure and leaves no partial file and any old file unchanged.
    // An empty choice is refused rather than read as "every entry".
    DiskFileResult write(DiskFileSource source, const QStringList& filenos, const QString& path) const;
    // What write would write for the same choice, without writing: the
    // dialog's control totals come from here, so they cannot disagree with
    // the file. Refusals as write: also a choice that pays nobody (every
    // amount 0), and every account the bank's rule refuses, the employees
    // named together.
    DiskFileResult compose(DiskFileSource source, const QStringList& filenos) const;

    // Inside the caller's transaction: holds the chosen files against other
    // clerks until it ends (on a server RowsInUse at once while another
    // clerk cuts one off or writes it), then throws Collision unless they
    // still give the bytes of planned: what the clerk was asked about is
    // what goes to the bank.
    void holdAsPlanned(DiskFileSource source, const QStringList& filenos, const DiskFileResult& planned) const;
    // Inside the caller's transaction: holds the chosen files as above and
    // composes their bank file, which then stays what the files give. A
    // chosen file gone meanwhile (another clerk cut it off) is RowsInUse.
    DiskFileResult holdAndCompose(DiskFileSource source, const QStringList& filenos) const;

private:
    QList<DiskRecord> records(DiskFileSource source, const QStringList& filenos) const;
    QList<DiskEntry> currentEntries(const QStringList& filenos) const;
    QList<DiskEntry> historyEntries(const QStringList& filenos) const;

    QSqlDatabase m_db;
};
