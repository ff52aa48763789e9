/*
 * Serves the companies kept on an office's server, where the shared list gives each company number
 * its schema. Reads and lookups go through onList, which opens a short-lived connection and fails
 * when the list has not been set up. Database names in the folder's style are turned into a
 * number, then a schema, then a connection string by strConn, on which per-company work builds.
 * Changes to the list follow one order: open a transaction, lock the list, read the current state,
 * write, commit. Leaving before the commit, by a return or by a failure, keeps nothing.
 */
#include "folder/ServerCompanies.h"

#include "db/AuditTrail.h"
#include "db/CompanyCopy.h"
#include "db/CompanyRights.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/TransactionGuard.h"
#include "db/rightsTexts.h"
#include "folder/CompanyList.h"
#include "folder/CompanyRegistry.h"
#include "folder/texts.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"

namespace {

// Runs work on the list of the office's server, which must have been set up.
template <typename Work>
auto onList(const QString& server, Work work)
{
    // The connection lasts only for this call, so the work must return values of its own and
    // nothing that still refers to the list or the database.
    Connection office(ConnectionString::forServer(server));
    CompanyList list(office.db());
    if (!list.exists())
        throw Failure(FolderTexts::noCompanyList.arg(server));
    return work(list, office.db());
}

} // namespace

ServerCompanies::ServerCompanies(QString service) : m_service(std::move(service)) {}

std::optional<qint16> ServerCompanies::count() const
{
    return onList(m_service, [](CompanyList& list, QSqlDatabase&) {
        return CompanyRegistry::toInt16(QString::number(list.count()));
    });
}

CompanyDetails ServerCompanies::company(int index) const
{
    return onList(m_service, [&](CompanyList& list, QSqlDatabase&) {
        return list.details(index).value_or(CompanyDetails{});
    });
}

QList<ListedCompany> ServerCompanies::all() const
{
    // Opened directly rather than through onList, so a server without a list does not get the
    // noCompanyList message here.
    Connection office(ConnectionString::forServer(m_service));
    return CompanyList(office.db()).all();
}

QString ServerCompanies::strConn(const QString& dbName) const
{
    return onList(m_service, [&](CompanyList& list, QSqlDatabase& db) {
        // A name that is no company's database name gives no index, and an unlisted number gives
        // an empty schema; both end in the refusals below.
        const std::optional<int> index = CompanyRegistry::companyOfDatabase(dbName);
        const QString schema = index ? list.schemaOf(*index) : QString();
        // The list shows a login only its own companies: one it lacks the
        // rights to is not there for it.
        const QString named = index ? QString::number(*index) : dbName.trimmed();
        // An admin is told the company does not exist, with the number there are; another login is
        // told only that it has no right to it, since the list cannot tell the two cases apart for
        // it.
        if (schema.isEmpty() && CompanyRights::isAdmin(db))
            throw Failure(FolderTexts::noSuchCompany.arg(named).arg(list.count()));
        if (schema.isEmpty())
            throw Failure(RightsTexts::noRightToCompany.arg(CompanyRights::login(db), named));
        return ConnectionString::forSchema(m_service, schema);
    });
}

QString ServerCompanies::companyStrConn(int index) const
{
    // The list refuses a company the login has no rights to.
    return strConn(CompanyRegistry::databaseFileName(index));
}

std::optional<int> ServerCompanies::companyOf(const QString&, const QString& strConn) const
{
    const QString database = ConnectionString::parse(strConn).database;
    return onList(m_service, [&](CompanyList& list, QSqlDatabase&) -> std::optional<int> {
        // The position in all() is returned as the company's number, so this relies on the list
        // coming in number order without gaps. The database name is not used: a connection string
        // already carries the schema.
        const QList<ListedCompany> companies = list.all();
        for (int i = 0; i < companies.size(); ++i) {
            if (companies.at(i).schema == database)
                return i;
        }
        return std::nullopt;
    });
}

void ServerCompanies::setCompanyValue(int index, const QString& key, const QString& value)
{
    // Tried on empty details first, so an unknown key is refused before connecting and the pointer
    // dereferenced below is not null.
    if (!CompanyDetails().valueOf(key))
        throw Failure(FolderTexts::noSuchCompanyKey.arg(key));
    onList(m_service, [&](CompanyList& list, QSqlDatabase& db) {
        TransactionGuard transaction(db);
        // Locked before the details are read: they are written back whole, and a change made by
        // another between the read and the write would otherwise be lost.
        list.lock();
        CompanyDetails details = list.details(index).value_or(CompanyDetails{});
        *details.valueOf(key) = value;
        list.setDetails(index, details);
        transaction.commit();
    });
}

void ServerCompanies::setCount(int)
{
    // The count follows from the companies listed, so it cannot be set on its own.
    throw Failure(FolderTexts::countOnServer.arg(m_service));
}

void ServerCompanies::setDetails(int index, const CompanyDetails& details,
                                 const std::function<void(const QString& schema)>& refuse)
{
    // In the company's own connection, so its record of the change and the
    // change itself land together.
    Connection company(strConn(CompanyRegistry::databaseFileName(index)));
    const QString schema = ConnectionString::parse(company.strConn()).database;
    CompanyList list(company.db());
    TransactionGuard transaction(company.db());
    // From here on the number, the schema and the details belong together; the caller's check must
    // see them under the lock. It returns nothing, so it stops the change only by throwing.
    list.lock();
    // The company's number may have gone to another since its schema was looked up.
    refuse(list.schemaOf(index) == schema ? schema : QString());
    // Saving unchanged details ends here without an audit record and without needing admin rights.
    const QStringList changed = list.details(index).value_or(CompanyDetails{}).keysDifferingFrom(details);
    if (changed.isEmpty())
        return;
    CompanyRights::requireAdmin(company.db());
    AuditTrail(company.db()).record({AuditAction::SettingsChanged, QString::number(index), changed.join(u',')});
    list.setDetails(index, details);
    transaction.commit();
}

std::pair<int, QString> ServerCompanies::add(const std::optional<CompanyDetails>& details)
{
    Connection office(ConnectionString::forServer(m_service));
    CompanyRights::requireAdmin(office.db());
    CompanyList list(office.db());
    TransactionGuard transaction(office.db());
    list.lock();
    const CompanyDetails given = details.value_or(CompanyDetails{});
    // The company is added first because its audit record goes into the new company's own schema,
    // which the list knows only from then on.
    const int index = list.add(given);
    const QString schema = list.schemaOf(index);
    AuditTrail(office.db()).recordInCompany(schema, {AuditAction::CompanyAdded, QString::number(index), given.name});
    transaction.commit();
    return {index, schema};
}

void ServerCompanies::remove(int index, const std::function<void(int companies, const QString& schema)>& refuse)
{
    Connection office(ConnectionString::forServer(m_service));
    CompanyRights::requireAdmin(office.db());
    CompanyList list(office.db());
    TransactionGuard transaction(office.db());
    list.lock();
    const int companies = list.count();
    // The caller's check gets the count and the schema as they are under the lock, and stops the
    // removal by throwing.
    refuse(companies, list.schemaOf(index));
    // Recorded before the numbers shift: the company that will hold it
    // still has its number of now.
    const int recordedIn = recordedRemovalIn(index, companies);
    // The number from recordedRemovalIn counts as if the company were already gone, so numbers
    // from index upwards are moved up by one. Removing 1 of the companies 0, 1 and 2: a result of
    // 0 is still company 0, while a result of 1 is the company now numbered 2.
    AuditTrail(office.db())
        .recordInCompany(list.schemaOf(recordedIn < index ? recordedIn : recordedIn + 1),
                         {AuditAction::CompanyRemoved, QString::number(index),
                          list.details(index).value_or(CompanyDetails{}).name});
    list.remove(index);
    transaction.commit();
}

CompanyStore::Backup ServerCompanies::backUpInto(const QString& building, int count,
                                                 const QString& templatePath) const
{
    // The registry values start with the count and the server entry; the loop adds each company's
    // details under the number its database file is named by.
    Backup backup{{}, {CompanyRegistry::countValue(count), {u"var"_qs, u"server"_qs, QString()}}};
    for (int i = 0; i < count; ++i) {
        const QString dbName = CompanyRegistry::databaseFileName(i);
        // A company this login cannot open makes strConn throw, so the backup fails as a whole
        // instead of leaving that company out.
        CompanySource source(strConn(dbName));
        CompanyCopy::toFile(source.db(), templatePath, joinPath(building, dbName)).file.putInPlace();
        backup.databases << dbName;
        backup.registryChanges << CompanyRegistry::companyValues(i, company(i));
    }
    return backup;
}

QString ServerCompanies::whyNoRestore() const
{
    return FolderTexts::restoreOnServer.arg(m_service);
}

QString ServerCompanies::officeStrConn() const
{
    return ConnectionString::forServer(m_service);
}
