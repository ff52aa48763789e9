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
#include "platform/FolderOpen.h"
#include "platform/JoinPath.h"
#include "platform/Warnings.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"
#include "settings/CompanySettings.h"
#include "settings/migrationTexts.h"
#include "settings/texts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <vector>

namespace {

const QString serverKey = QStringLiteral("server");
const QString varSection = QStringLiteral("var");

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
        for (int i = companies - 1; i >= 0; --i)
            list.remove(i);
        transaction.commit();
        return {};
    } catch (const Failure& failure) {
        return failure.message();
    }
}

} // namespace

StoreMigration::StoreMigration(QString programFolder) : m_folder(std::move(programFolder)) {}

QString StoreMigration::planFileName()
{
    return QStringLiteral("ravarivo.migrate");
}

QList<MovedCompany> StoreMigration::toServer(const QString& service) const
{
    const FolderOpen::Alone alone(m_folder);
    const FolderLock lock(m_folder);
    CompanyRegistry registry(m_folder);
    // A move a kill cut short was finished at this start: tried again, it is done.
    const QString named = registry.server();
    if (named == service)
        return {};
    if (!named.isEmpty())
        throw Failure(FolderTexts::otherServer.arg(registry.path(), named));
    const auto count = registry.count();
    if (!count || *count < 1)
        throw Failure(SettingsTexts::registryUnreadable.arg(registry.path()));
    const CompanySettings settings(m_folder);

    Connection office(ConnectionString::forServer(service));
    // Held to the end: no clerk's write lands in a company between its copy
    // and the registry naming the server.
    std::vector<std::unique_ptr<CompanySource>> sources;
    QList<MovedCompany> moved;
    const QString plan = joinPath(m_folder, planFileName());
    {
        TransactionGuard transaction(office.db());
        CompanyList list(office.db());
        list.lock();
        Schema::addCompanyList(office.db());
        if (const int held = list.count(); held > 0)
            throw Failure(MigrationTexts::serverHoldsCompanies.arg(service).arg(held));
        QJsonArray names;
        for (int i = 0; i < *count; ++i) {
            const CompanyDetails details = settings.details(i);
            names.append(details.name);
            moved << forCompany(i, details.name, [&] {
                const QString dbName = CompanyRegistry::databaseFileName(i);
                sources.push_back(std::make_unique<CompanySource>(registry.strConn(dbName)));
                // The schema keeps the name the company's file had.
                list.add(details, dbName.section(u'.', 0, 0));
                return MovedCompany{i, details.name, CompanyCopy::copy(sources.back()->db(), office.db())};
            });
        }
        // From the commit on the server holds the companies: a start after a
        // kill past it names the server in the registry (the plan names the
        // service only; libpq's files hold the rest).
        WholeFile::write(plan, QJsonDocument(QJsonObject{{u"service"_qs, service}, {u"companies"_qs, names}}).toJson());
        try {
            transaction.commit();
        } catch (const Failure&) {
            WholeFile::remove(plan);
            throw;
        }
    }
    try {
        registry.write({{varSection, serverKey, service}});
    } catch (const Failure& failure) {
        const QString left = takeBack(office.db(), *count);
        WholeFile::remove(plan);
        rethrowAs(failure, left.isEmpty() ? MigrationTexts::registryNotSwitched.arg(service, failure.message())
                                          : MigrationTexts::registryNotSwitchedLeft.arg(service, failure.message(), left));
    }
    try {
        WholeFile::remove(plan);
    } catch (const Failure& failure) {
        // The move is made; a start that finds the plan finds it made too.
        Warnings::tell(FileTexts::changeNotSynced.arg(failure.message()));
    }
    return moved;
}

bool StoreMigration::finishInterrupted(const QString& programFolder)
{
    const QString plan = joinPath(programFolder, planFileName());
    if (!QFileInfo::exists(plan))
        return false;
    const FolderLock lock(programFolder);
    QFile file(plan);
    const QJsonObject planned =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    const QString service = planned.value(u"service"_qs).toString();
    if (const QString note = planned.value(u"retire"_qs).toString(); !note.isEmpty()) {
        // A move back to the folder: once the folder holds the companies,
        // the server's are retired.
        if (CompanyRegistry(programFolder).server().isEmpty())
            retire(service, note);
        WholeFile::remove(plan);
        return false;
    }
    QStringList names;
    for (const QJsonValue& name : planned.value(u"companies"_qs).toArray())
        names << name.toString();
    if (service.isEmpty() || names.isEmpty()) {  // killed while the plan was written
        WholeFile::remove(plan);
        return false;
    }
    QStringList listed;
    try {
        Connection office(ConnectionString::forServer(service));
        CompanyList list(office.db());
        for (const ListedCompany& company : list.exists() ? list.all() : QList<ListedCompany>())
            listed << company.details.name;
    } catch (const Failure& failure) {
        rethrowAs(failure, MigrationTexts::interruptedUnreachable.arg(service, failure.message()));
    }
    if (listed.isEmpty()) {  // the server never committed: the folder stays as it was
        WholeFile::remove(plan);
        return false;
    }
    if (listed != names)
        throw Failure(MigrationTexts::interruptedOther.arg(service, plan));
    CompanyRegistry(programFolder).write({{varSection, serverKey, service}});
    WholeFile::remove(plan);
    return true;
}

QList<MovedCompany> StoreMigration::toFolder() const
{
    // Another program would go on with the store the companies leave.
    const FolderOpen::Alone alone(m_folder);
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
    QList<ProfileValue> values{CompanyRegistry::countValue(count), {varSection, serverKey, QString()}};
    FileChange change(m_folder);
    QList<MovedCompany> moved;
    for (int i = 0; i < count; ++i) {
        const CompanyDetails details = list.details(i).value_or(CompanyDetails{});
        moved << forCompany(i, details.name, [&] {
            if (const auto refusal = CompanySettings::check(details))
                throw Failure(refusal->text);
            const QString target = joinPath(m_folder, CompanyRegistry::databaseFileName(i));
            CompanySource source(ConnectionString::forSchema(service, list.schemaOf(i)));
            CompanyCopy::StagedCompany staged = CompanyCopy::toFile(source.db(), templatePath, target);
            change.add(std::move(staged.file), {DatabaseCopy::journalOf(target)});
            return MovedCompany{i, details.name, staged.tables};
        });
        values << CompanySettings::registryValues(i, details);
    }
    for (int i = count; i < sectionsBefore; ++i)
        values << CompanySettings::registryValues(i, {});
    change.add(StagedFile::write(registry.path(), registry.contentWith(values)));
    // The server's companies are retired with the move: a clerk still
    // pointed at the server is refused, told where they went. A kill once
    // the folder holds them leaves that to the next start.
    const QString note = MigrationTexts::movedTo.arg(QDir::toNativeSeparators(QDir(m_folder).absolutePath()),
                                                     QDate::currentDate().toString(Qt::ISODate));
    const QString plan = joinPath(m_folder, planFileName());
    WholeFile::write(plan, QJsonDocument(QJsonObject{{u"service"_qs, service}, {u"retire"_qs, note}}).toJson());
    try {
        change.commit();
    } catch (const Failure&) {
        WholeFile::remove(plan);
        throw;
    }
    holding.commit();
    try {
        retire(service, note);
        WholeFile::remove(plan);
    } catch (const Failure& failure) {
        Warnings::tell(MigrationTexts::notRetired.arg(service, failure.message()));
    }
    return moved;
}

void StoreMigration::retire(const QString& service, const QString& note)
{
    Connection office(ConnectionString::forServer(service));
    TransactionGuard transaction(office.db());
    CompanyList list(office.db());
    list.lock();
    Schema::addCompanyList(office.db());
    list.markMoved(note);
    transaction.commit();
}
