#pragma once

#include "db/Sql.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class Clock;

// What a clerk did to a company's data.
enum class AuditAction {
    FileCreated,
    FileCopied,
    EntryAdded,
    EntryChanged,
    EntryDeleted,
    FileDeleted,
    CutOff,
    HistoryDeleted,
    BankFileWritten,
    EmployeeAdded,
    EmployeeChanged,
    EmployeeDeleted,
    AllEmployeesDeleted,
    EmployeesImported,
    SettingsChanged,
    Override,  // a warning answered yes (or its flag given) before the change after it
    FileReleased,
    CompanyAdded,
    CompanyRemoved,
};

// One change as recorded: the key is the file, history or employee number
// (or the company's index for its settings); the detail is what else names
// it (the entry's sequence number, the history number of a cut-off, the
// bank file's path, how many rows went). Amounts only where money changed.
struct AuditChange {
    AuditAction action;
    QString key;
    QString detail = QString();
    std::optional<qint64> oldAmount = std::nullopt;
    std::optional<qint64> newAmount = std::nullopt;
};

// A recorded change; the action is empty for a code this version does not
// know (a row written by a newer program).
struct AuditRow {
    QDateTime time;
    QString user;
    std::optional<AuditAction> action;
    QString key;
    QString detail;
    std::optional<qint64> oldAmount;
    std::optional<qint64> newAmount;
};

// The company's record of who changed what, one row per change, written by
// each store inside the transaction of the change it records, so a change
// that fails leaves no row and a row never names a change that did not
// land. A company file from before the record existed records nothing until
// init gives it the table. Made for one operation and dropped with it: it
// holds the connection. Statements throw Failure.
class AuditTrail {
public:
    explicit AuditTrail(const QSqlDatabase& db);
    AuditTrail(const QSqlDatabase& db, const Clock& clock);

    // Inside the caller's open transaction.
    void record(const AuditChange& change);
    // In a transaction of its own; the row's number.
    qint64 recordAlone(const AuditChange& change);
    // On a server, inside the caller's open transaction on the office's
    // connection: a change of the company list recorded in the company of
    // schema (the one added, or the one that takes a removed one's number).
    void recordInCompany(const QString& schema, const AuditChange& change);
    // One statement in a transaction of its own, recorded as change with the
    // number of rows it touched as the detail; a statement that touched none
    // records nothing. checkFirst runs in the same transaction before the
    // statement and may refuse it by throwing. The number of rows.
    static int runRecorded(QSqlDatabase& db, const QString& statement, const QVariantList& values,
                           AuditChange change, const std::function<void()>& checkFirst = {});

    // A row for a change that a folder's change plan (FileChange) carries
    // out: the plan's record holds it and the plan's last step writes it
    // into the company database dbName, so a kill leaves the change and its
    // row together, or neither. Time and user (the operating system's) are
    // taken now; a plan may also carry another room's record beside it.
    static QJsonObject plannedRow(const QString& dbName, const AuditChange& change,
                                  const Clock& clock);
    static bool isPlannedRow(const QJsonObject& record);
    // The plan's last step. afterKill: the step may have run before the kill,
    // and a row it wrote then is not written twice.
    static void recordPlanned(const QString& programFolder, const QJsonObject& record, bool afterKill);

    // Oldest first; a date left out leaves that end of the range open.
    void forEachRow(const std::optional<QDate>& from, const std::optional<QDate>& to,
                    const std::function<void(const AuditRow&)>& visit) const;
    QList<AuditRow> rows(const std::optional<QDate>& from = std::nullopt,
                         const std::optional<QDate>& to = std::nullopt) const;

    // Who the change is recorded for: on a server the session user it knows
    // the connection by, on a folder the operating system's user. A user
    // that cannot be told is a Failure, never an empty name.
    static QString userOf(const QSqlDatabase& db);

    // A row's time as the clerk reads it: the short date and the time of day.
    static QString timeText(const QDateTime& time);

    // As shown to the clerk, and as stored (stable, never translated).
    static QString actionText(std::optional<AuditAction> action);
    static QString actionCode(AuditAction action);
    static std::optional<AuditAction> actionOf(const QString& code);

private:
    void insertRow(AuditAction action, const QString& key, const QString& detail, const std::optional<qint64>& oldAmount,
                   const std::optional<qint64>& newAmount);
    void insertRowAs(const QString& time, const QString& user, const QString& action, const QString& key,
                     const QString& detail, const std::optional<qint64>& oldAmount,
                     const std::optional<qint64>& newAmount);

    QSqlDatabase m_db;
    const Clock& m_clock;
};

// While it lives, every change recorded on the connection is preceded by an
// override row naming the questions answered yes (their flags) that let it
// through, in the change's own transaction. A use case opens one with its
// Questions::overrides() around the store calls it guards.
class AuditOverrides {
public:
    AuditOverrides(const QSqlDatabase& db, const QStringList& flags);
    ~AuditOverrides();
    AuditOverrides(const AuditOverrides&) = delete;
    AuditOverrides& operator=(const AuditOverrides&) = delete;

    // What is open on the connection now; empty when nothing is.
    static QStringList of(const QSqlDatabase& db);

private:
    QString m_connection;
    QStringList m_previous;
};
