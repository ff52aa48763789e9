#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The copies of the bank files as written, kept in the program folder under
// sent/<company>/<timestamp>-<name>: what went to the bank, byte for byte,
// whatever later happens to the diskette. <company> is the company's index
// in a folder that keeps its companies, and its schema on a server: the
// schema never changes, while another clerk's removal of a company moves
// the numbers of the later ones.
class SentCopies {
public:
    SentCopies(QString programFolder, QString company)
        : m_programFolder(std::move(programFolder)), m_company(std::move(company)) {}

    // The copies, in programFolder, of the company strConn opens; nothing
    // when strConn names a database file that is no company's.
    static std::optional<SentCopies> of(const QString& programFolder, const QString& strConn);

    const QString& programFolder() const { return m_programFolder; }
    QString folder() const;
    // Where the copy of a bank file named name, written then, goes: never
    // over an earlier one. Makes the folder; throws Failure.
    QString pathFor(const QDateTime& written, const QString& name) const;

private:
    QString m_programFolder;
    QString m_company;
};
