#pragma once

#include "platform/Refusal.h"
#include "transfers/FileEntryStore.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class Clock;

// A current file (the mfile rows of one number) or a history file as listed
// in the file dialog: its number and the caption shown for it.
struct TransferFileItem {
    QString fileno;
    QString description;
    QDate date;  // cut-off day; history files only

    friend bool operator==(const TransferFileItem&, const TransferFileItem&) = default;
};

enum class FileSource { Current, History };

// What a cut-off did with the file.
struct CutOffResult {
    enum class Outcome {
        NoSuchFile,             // no entry has that number; nothing changed
        RemovedWithoutHistory,  // no entry had an amount: the file is gone, history unchanged
        Closed,                 // the entries with an amount are history under historyNumber
    };
    Outcome outcome = Outcome::NoSuchFile;
    QString historyNumber;  // Closed only
    int historyRows = 0;    // the entries copied into history
};

// Transfer files as wholes: listing, numbering, creating and copying them,
// deleting a current file and cutting one off into history. Dates come from
// the clock. Statements the engine refuses throw Failure, and every change of
// more than one statement lands whole or not at all.
class TransferFileStore {
public:
    TransferFileStore(QSqlDatabase& db, const Clock& clock);

    // A file can only be made for a company with employees.
    bool hasEmployees() const;

    // Current files; a file without a description is captioned "spaces".
    QList<TransferFileItem> currentFiles() const;
    // History files, newest cut-off first.
    QList<TransferFileItem> historyFiles() const;

    // The number for a new current file made today: yymmdd and the day's
    // next running number; refused (Failure) past 9999.
    QString NextFileNumber() const;

    // The description of a copy that keeps its memos: it may not be blank.
    static std::optional<Refusal> checkCopyDescription(const QString& description);
    // The description and memo of a new or copied file, as frmDesrc checks them.
    static std::optional<Refusal> checkDescription(const QString& description, const QString& memo);

    // A new file for today with one zero-amount entry per employee; its number.
    QString createFile(const QString& description, const QString& memo);

    // Copies a file into a new current file with a new description. With a
    // memo every entry gets it; with an empty memo entries keep their own up
    // to the first non-blank one, which the rest then take. A history copy
    // keeps only entries whose employee still exists. Nothing when no entry
    // could be copied (and nothing is written).
    std::optional<QString> copyFile(FileSource source, const QString& key,
                                    const QString& description, const QString& memo = {});

    // Removes every entry of a current file; the number of entries removed.
    // Given the entries a window shows, a Collision when the file is no
    // longer those, and nothing is removed.
    int deleteFile(const QString& fileno, const std::optional<QList<FileEntry>>& shown = std::nullopt);

    // Moves a current file into history: the entries with an amount are copied
    // under a new history number with the employees' names and account
    // numbers as they are now, then the whole file leaves mfile. Given the
    // entries a window shows, a Collision when the file is no longer those
    // (another clerk changed or removed it) and nothing changes. RowsInUse
    // on a server while another clerk cuts the file off or writes its bank
    // file.
    CutOffResult cutOff(const QString& fileno, const std::optional<QList<FileEntry>>& shown = std::nullopt);

private:
    // One attempt each, in one transaction; the public calls retry them when
    // another program drew the same number.
    QString createNumberedFile(const QString& description, const QString& memo);
    std::optional<QString> copyNumberedFile(FileSource source, const QString& key, const QString& description,
                                            const QString& memo);
    CutOffResult cutOffNumbered(const QString& fileno, const std::optional<QList<FileEntry>>& shown);
    // Inside the transaction: holds the file's entries, read one by one,
    // and throws Collision unless they are those shown (when given).
    struct HeldFile {
        int entries = 0;
        int paid = 0;  // with an amount other than 0
    };
    HeldFile holdAsShown(const QString& fileno, const std::optional<QList<FileEntry>>& shown) const;

    QSqlDatabase& m_db;
    const Clock& m_clock;
};
