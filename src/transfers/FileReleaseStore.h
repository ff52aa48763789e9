#pragma once

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class Clock;

// A file's release by a second person before its bank file may be written.
struct FileRelease {
    QString by;        // who released it
    QDateTime at;
    QString preparer;  // who changed it last before
};

// Whether a company's files must be released before their bank file is
// written (a company setting: on by default on an office's server, off in a
// folder kept by one clerk), and their releases. A release is given by a
// releaser other than the last person who changed the file (on a server
// his login, in a folder the system's user), is recorded in the audit with
// both names, and is voided by the engine by any change of what the bank
// file is made of. Statements throw Failure.
class FileReleaseStore {
public:
    explicit FileReleaseStore(const QSqlDatabase& db);
    FileReleaseStore(const QSqlDatabase& db, const Clock& clock);

    bool required() const;
    // On a server the office's admin's.
    void setRequired(bool required);

    std::optional<FileRelease> of(const QString& fileno) const;
    QHash<QString, FileRelease> all() const;
    // The last person who changed the file (from the audit); empty when
    // nobody is recorded.
    QString preparerOf(const QString& fileno) const;
    // Who this connection releases as.
    QString me() const;

    // Whether this connection may release files at all (the refusal's text
    // when not), for the window's command.
    std::optional<QString> whyNotReleaser() const;
    // Releases a current or closed file. Refused: no such file, a login
    // without the releaser's right, the file's own preparer. A file already
    // released is released again by this releaser.
    void release(const QString& fileno);
    // Inside the bank file's transaction: refuses the files when releases
    // are required and one of them is not released.
    void refuseUnreleased(const QStringList& filenos) const;

    // "待覆核" or "已覆核 (by, when)"; empty when releases are not required.
    QString stateText(const QString& fileno) const;
    static QString textOf(const std::optional<FileRelease>& release);

private:
    bool fileExists(const QString& fileno) const;

    QSqlDatabase m_db;
    const Clock& m_clock;
};
