#pragma once

#include "folder/CompanyDetails.h"
#include "platform/ProfileFile.h"

#include <QString>
#include <memory>
#include <optional>

class CompanyStore;

// The company registry ravarivo.ini: [var] comps and one section "cmp" + i per
// company with name, addr, tel and memo. The index i also names the company's
// database file "ravarivo" + i + ".mdb".
//
// A folder whose [var] server names an office's server keeps its companies
// there. The registry's company calls (count(), company(), strConn(), ...)
// go to the store it names (CompanyStore), chosen when it is first asked;
// read() and write() are the file itself. On a server these throw Failure
// when the server cannot be reached.
class CompanyRegistry {
public:
    explicit CompanyRegistry(const QString& programFolder);

    QString read(const QString& section, const QString& key) const;
    // Writes throw Failure with the system's reason; the old file then stays.
    void write(const QString& section, const QString& key, const QString& value);
    void write(const QList<ProfileValue>& values);  // in one file write
    QByteArray contentWith(const QList<ProfileValue>& values) const { return m_file.contentWith(values); }

    // Where the companies of this folder are kept; chosen once, at the first call.
    CompanyStore& store() const;

    QString companyValue(int index, const QString& key) const;
    // The four values at once (on a server one request); empty for no company.
    CompanyDetails company(int index) const;
    void setCompanyValue(int index, const QString& key, const QString& value);
    static ProfileValue companyValue(int index, const QString& key, const QString& value);
    // The registry's four values of company index in a folder.
    static QList<ProfileValue> companyValues(int index, const CompanyDetails& details);

    // The count as the 16-bit conversion reads it: blanks around the number
    // are accepted; empty, non-numeric or out of range gives nothing.
    std::optional<qint16> count() const;
    // [var] server: the libpq service of the office's server; empty when
    // the companies live in the program folder.
    QString server() const;
    // strConn of a company database of this folder, on whichever store it
    // names: on a server the schema of the company "ravarivo" + i + ".mdb"
    // names, refused when there is no such company.
    QString strConn(const QString& dbName) const;
    // Refused on a server, whose count is the companies its list holds.
    void setCount(int count);
    static ProfileValue countValue(int count);

    static std::optional<qint16> toInt16(const QString& text);
    // The company index named by a database file name ("ravarivo3.mdb" -> 3).
    static std::optional<int> companyOfDatabase(const QString& fileName);
    // The index the company a window opened (its database's name and its
    // connection string) has now: in a folder by the file's name; on a
    // server by its schema, as another clerk's removal may have moved it.
    std::optional<int> companyOf(const QString& databaseName, const QString& strConn) const;
    static QString sectionOf(int index);
    static QString databaseFileName(int index);
    static QString fileName();

    const QString& path() const { return m_file.path(); }

private:
    ProfileFile m_file;
    QString m_folder;
    mutable std::shared_ptr<CompanyStore> m_store;
};
