#pragma once

#include "folder/CompanyDetails.h"
#include "platform/ProfileFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <memory>
#include <optional>

class CompanyRegistry;

// A company as its store lists it: its details and the name it keeps
// whatever other companies do (in a folder its database file's name, on a
// server its schema, which a removal never renames).
struct ListedCompany {
    CompanyDetails details;
    QString schema;
};

// Where a program folder keeps its companies: in the folder itself (the
// registry's "cmp" + i sections and one database file each) or in an
// office's server (its shared company list and one schema each). The store
// is chosen once, from the registry, when it is opened (of()); the code
// above asks it, never which one it is. Reads and changes throw Failure.
class CompanyStore {
public:
    static std::unique_ptr<CompanyStore> of(const CompanyRegistry& registry);
    virtual ~CompanyStore() = default;

    // The count as the 16-bit conversion reads it; on a server the
    // companies its list shows the login.
    virtual std::optional<qint16> count() const = 0;
    // Empty details for no company.
    virtual CompanyDetails company(int index) const = 0;
    // Every company by number (in a folder the count's, at least one).
    virtual QList<ListedCompany> all() const = 0;
    // strConn of the company database dbName ("ravarivo" + i + ".mdb");
    // on a server refused when there is no such company for the login.
    virtual QString strConn(const QString& dbName) const = 0;
    // The same for company index, refused when the store has no such
    // company (in a folder: beyond the count, where one or less is the
    // first company alone).
    virtual QString companyStrConn(int index) const = 0;
    // The index the company a window opened has now (see CompanyRegistry).
    virtual std::optional<int> companyOf(const QString& databaseName, const QString& strConn) const = 0;

    virtual void setCompanyValue(int index, const QString& key, const QString& value) = 0;
    // Refused on a server, whose count is the companies its list holds.
    virtual void setCount(int count) = 0;

    // The changes of the settings, each all or nothing with the audit's row
    // in the company's record. refuse runs first, under the store's lock,
    // and throws to refuse: given the company's lasting name as the store
    // has it now, and for a removal the number of companies.
    virtual void setDetails(int index, const CompanyDetails& details,
                            const std::function<void(const QString& schema)>& refuse) = 0;
    // A new company after the last, from the template; its index and
    // lasting name.
    virtual std::pair<int, QString> add(const std::optional<CompanyDetails>& details) = 0;
    // Removes company index, and every later company moves one number
    // down (in a folder its section, its database file and its kept
    // copies; on a server its row, its schema staying).
    virtual void remove(int index, const std::function<void(int companies, const QString& schema)>& refuse) = 0;

    // A backup of the companies into the folder building: each company's
    // database copied there under its file's name by the engine's own
    // means (in a folder one whose file is gone is left out, the others are
    // still worth keeping), and what the backup's registry changes in this
    // one's: nothing in a folder; from a server the count, no server and
    // the companies' details, so that restored into a folder it is a folder
    // of its own. templatePath: the tables a server's company is copied into.
    struct Backup {
        QStringList databases;
        QList<ProfileValue> registryChanges;
    };
    virtual Backup backUpInto(const QString& building, int count, const QString& templatePath) const = 0;
    // Why a backup's files cannot be put back into this store; empty when they can.
    virtual QString whyNoRestore() const = 0;

    // strConn of the office's own database, where its logins and their
    // rights are kept; empty where nobody signs in (a folder).
    virtual QString officeStrConn() const = 0;

protected:
    // The index, after the removal of company index of companies, of the
    // company whose record tells of it: the one that takes the removed
    // one's number, or the new last one when the last was removed.
    static int recordedRemovalIn(int index, int companies);
};
