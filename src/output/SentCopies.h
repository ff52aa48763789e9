#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The copies of the bank files as written, kept in the program folder under
// sent/<company index>/<timestamp>-<name>: what went to the bank, byte for
// byte, whatever later happens to the diskette.
class SentCopies {
public:
    SentCopies(QString programFolder, int company) : m_programFolder(std::move(programFolder)), m_company(company) {}

    // The copies of the company whose database strConn names; nothing when
    // the file is not a company database of a program folder.
    static std::optional<SentCopies> ofConnection(const QString& strConn);

    const QString& programFolder() const { return m_programFolder; }
    QString folder() const;
    // Where the copy of a bank file named name, written then, goes: never
    // over an earlier one. Makes the folder; throws Failure.
    QString pathFor(const QDateTime& written, const QString& name) const;

private:
    QString m_programFolder;
    int m_company;
};
