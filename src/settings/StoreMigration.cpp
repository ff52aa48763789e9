/*
 * Moves all companies of a folder to a server or back, copying one after another through
 * CompanyCopy and switching the registry last. Both directions hold the folder's lock throughout.
 * toServer() fills the server in one transaction, commits it, then writes the registry, and takes
 * the copies off the server again if that write fails. toFolder() keeps the server's company list
 * locked while it collects each database file and the new registry in one FileChange, which is
 * committed at the end.
 */
#include "settings/StoreMigration.h"

#include "db/ConnectionString.h"
#include "db/DatabaseCopy.h"
#include "db/Schema.h"
#include "folder/CompanyList.h"
#include "folder/CompanyRegistry.h"
#include "folder/ProgramFolder.h"
#include "platform/Failure.h"
#include "platform/FileChange.h"
#include "platform/FolderLock.h"
#include "platform/JoinPath.h"
#include "settings/CompanySettings.h"
#include "settings/migrationTexts.h"
#include "settings/texts.h"

#include <QFileInfo>
#include <memory>
#include <vector>

namespace {

const QString serverKey = QStringLiteral("server");
const QString varSection = QStringLiteral("var");

// Runs work and returns its result; a Failure is rethrown with the company's number and name added
// to its text. Other exceptions pass through unchanged.
template <typename Work>
auto forCompany(int index, const QString& name, Work work)
{
    try {
        return work();
    } catch (const Failure& failure) {
        rethrowAs(failure, MigrationTexts::companyFailed.arg(index).arg(name, failure.message()));
    }
}

// The companies just copied leave the server again, in one transaction;
// what stops that is returned.
QString takeBack(QSqlDatabase& office, int companies)
{
    try {
        TransactionGuard transaction(office);
        CompanyList list(office);
        list.lock();
        // Counts down so that the indexes still to be removed keep their meaning: 3 companies go
        // as 2, 1, 0. Counting up, the former company 1 would already have become 0 after the
        // first removal.
        for (int i = companies - 1; i >= 0; --i)
            list.remove(i);
        transaction.commit();
        return {};
    } catch (const Failure& failure) {
        // Returned as text, not thrown, so that toServer() can report it together with the failure
        // that led here.
        return failure.message();
    }
}

} // namespace

StoreMigration::StoreMigration(QString programFolder) : m_folder(std::move(programFolder)) {}

QList<MovedCompany> StoreMigration::toServer(const QString& service) const
{
    const FolderLock lock(m_folder);
    CompanyRegistry registry(m_folder);
    if (const QString named = registry.server(); !named.isEmpty())
        throw Failure(FolderTexts::otherServer.arg(registry.path(), named));
    // The raw count is tested because CompanySettings::count() reads an unusable one as 1, which
    // would move company 0 alone and leave the others behind unnoticed.
    const auto count = registry.count();
    if (!count || *count < 1)
        throw Failure(SettingsTexts::registryUnreadable.arg(registry.path()));
    const CompanySettings settings(m_folder);

    Connection office(ConnectionString::forServer(service));
    // Held to the end: no clerk's write lands in a company between its copy
    // and the registry naming the server.
    std::vector<std::unique_ptr<CompanySource>> sources;
    QList<MovedCompany> moved;
    {
        TransactionGuard transaction(office.db());
        CompanyList list(office.db());
        // Taken before the list is created and counted, so the test for an empty list and the
        // additions after it fall under one lock.
        list.lock();
        Schema::addCompanyList(office.db());
        if (const int held = list.count(); held > 0)
            throw Failure(MigrationTexts::serverHoldsCompanies.arg(service).arg(held));
        for (int i = 0; i < *count; ++i) {
            const CompanyDetails details = settings.details(i);
            moved << forCompany(i, details.name, [&] {
                const QString dbName = CompanyRegistry::databaseFileName(i);
                // The source is kept outside the lambda so that it outlives this company's copy.
                // The vector holds pointers, so its growth does not move the sources already open.
                sources.push_back(std::make_unique<CompanySource>(registry.strConn(dbName)));
                // The schema keeps the name the company's file had.
                list.add(details, dbName.section(u'.', 0, 0));
                // The copy goes through the connection whose transaction is open, so a failure in
                // a later company also leaves this one uncommitted.
                return MovedCompany{i, details.name, CompanyCopy::copy(sources.back()->db(), office.db())};
            });
        }
        // Server and registry cannot share a transaction. In this order the registry does not name
        // the server before its companies are committed, and a failed registry write is answered
        // by takeBack().
        transaction.commit();
    }
    try {
        registry.write({{varSection, serverKey, service}});
    } catch (const Failure& failure) {
        // The list was empty before the move, so the companies to take back are exactly indexes 0
        // to *count - 1. An empty result means they are gone; otherwise the message also says what
        // kept them there.
        const QString left = takeBack(office.db(), *count);
        rethrowAs(failure, left.isEmpty() ? MigrationTexts::registryNotSwitched.arg(service, failure.message())
                                          : MigrationTexts::registryNotSwitchedLeft.arg(service, failure.message(), left));
    }
    return moved;
}

QList<MovedCompany> StoreMigration::toFolder() const
{
    const FolderLock lock(m_folder);
    CompanyRegistry registry(m_folder);
    const QString service = registry.server();
    if (service.isEmpty())
        throw Failure(MigrationTexts::alreadyInFolder.arg(registry.path()));
    const QString templatePath = joinPath(m_folder, ProgramFolder::templateFileName());
    if (!QFileInfo(templatePath).isFile())
        throw Failure(MigrationTexts::missingTemplate.arg(templatePath));
    {
        // The copies are made from it: its opening gives it the tables of later versions first.
        const Connection templateDb(ConnectionString::build(m_folder, ProgramFolder::templateFileName()));
    }

    Connection office(ConnectionString::forServer(service));
    CompanyList list(office.db());
    if (!list.exists())
        throw Failure(FolderTexts::noCompanyList.arg(service));
    // Held to the end: no company is added or removed while they move.
    TransactionGuard holding(office.db());
    list.lock();
    const int count = list.count();
    // The sections the folder had before beyond these are emptied: what
    // they named is no longer a company of the folder.
    const int sectionsBefore = CompanyRegistry::toInt16(registry.read(varSection, QStringLiteral("comps"))).value_or(0);
    // Collects the registry's changes without writing them yet. The empty server value is what
    // registry.server() later reads as a folder without a server.
    QList<ProfileValue> values{CompanyRegistry::countValue(count), {varSection, serverKey, QString()}};
    FileChange change(m_folder);
    QList<MovedCompany> moved;
    for (int i = 0; i < count; ++i) {
        const CompanyDetails details = list.details(i).value_or(CompanyDetails{});
        moved << forCompany(i, details.name, [&] {
            // These details come from the server's list and are about to enter the registry file,
            // so they must meet the same rules as typed text; one refusal stops the whole move.
            if (const auto refusal = CompanySettings::check(details))
                throw Failure(refusal->text);
            const QString target = joinPath(m_folder, CompanyRegistry::databaseFileName(i));
            CompanySource source(ConnectionString::forSchema(service, list.schemaOf(i)));
            CompanyCopy::StagedCompany staged = CompanyCopy::toFile(source.db(), templatePath, target);
            // The staged file is moved into change, so only staged.tables may be read after this.
            change.add(std::move(staged.file), {DatabaseCopy::journalOf(target)});
            return MovedCompany{i, details.name, staged.tables};
        });
        values << CompanySettings::registryValues(i, details);
    }
    // With 5 sections before and 3 companies now, sections 3 and 4 get empty values; with no more
    // sections than companies the loop does nothing.
    for (int i = count; i < sectionsBefore; ++i)
        values << CompanySettings::registryValues(i, {});
    change.add(StagedFile::write(registry.path(), registry.contentWith(values)));
    // Reached only when each company was copied and the registry's new content staged. The server
    // transaction in holding is not committed, as it was opened to hold the list's lock.
    change.commit();
    return moved;
}
