/*
 * Finds the program folder and lays it out. locate() settles on a folder, calling init() for the
 * user's own when it has no registry yet, and then applies its sharing setting. init() works under
 * the folder's lock and creates only what is missing, so it can be run again on a folder in use;
 * it returns the names of what it added. The registry decides whether the companies are then set
 * up on a server or as files in the folder.
 */
#include "folder/ProgramFolder.h"

#include "db/CompanyRights.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/DatabaseCopy.h"
#include "db/Schema.h"
#include "db/TransactionGuard.h"
#include "folder/CompanyList.h"
#include "folder/CompanyRegistry.h"
#include "folder/texts.h"
#include "platform/Failure.h"
#include "platform/FileModes.h"
#include "platform/FolderLock.h"
#include "platform/JoinPath.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFolder::templateFileName()
{
    return QStringLiteral("template.mdb");
}

QString ProgramFolder::helpFileName()
{
    return QStringLiteral("vesk.html");
}

QString ProgramFolder::defaultCompanyName()
{
    return QStringLiteral("範例公司");
}

QString ProgramFolder::ofExecutable()
{
    return QCoreApplication::applicationDirPath();
}

namespace {

// The folder asked for, else the unpacked build's, else the clerk's own
// (laid out on its first use).
QString find(const QString& asked)
{
    // A folder named by the caller or the environment is taken as it is, without a look for a
    // registry; only the user's own folder is laid out here.
    if (!asked.isEmpty())
        return asked;
    if (const QString fromEnvironment = qEnvironmentVariable("RAVARIVO_FOLDER"); !fromEnvironment.isEmpty())
        return fromEnvironment;
    if (QFileInfo::exists(joinPath(ProgramFolder::ofExecutable(), CompanyRegistry::fileName())))
        return ProgramFolder::ofExecutable();
    // An installed copy: its own folder is the system's, not the clerk's.
    const QString own = shownPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (own.isEmpty())
        throw Failure(QStringLiteral("找不到使用者的資料夾"));
    if (!QFileInfo::exists(joinPath(own, CompanyRegistry::fileName())))
        ProgramFolder::init(own, ProgramFolder::defaultCompanyName());
    return own;
}

} // namespace

QString ProgramFolder::locate(const QString& asked)
{
    const QString folder = find(asked);
    // The registry can be read only once the folder is known, so the sharing is set here, before
    // the caller gets the folder.
    FileModes::setSharing(FileModes::sharingOf(CompanyRegistry(folder).read(QStringLiteral("var"), shareKey())));
    return folder;
}

QString ProgramFolder::shareKey()
{
    return QStringLiteral("share");
}

QString ProgramFolder::shippedHelpPage()
{
    const QString beside = joinPath(ofExecutable(), helpFileName());
    if (QFileInfo::exists(beside))
        return beside;
    // Relative to the program, so an install under any prefix finds its page; an empty result
    // means no page was shipped.
    const QString installed = QDir(ofExecutable()).filePath(QStringLiteral("../share/ravarivo/") + helpFileName());
    return QFileInfo::exists(installed) ? QDir::cleanPath(installed) : QString();
}

QString ProgramFolder::helpPage(const QString& folder)
{
    const QString own = joinPath(folder, helpFileName());
    const QString shipped = shippedHelpPage();
    // The folder's own page wins. With neither there, its path is still returned, so the result
    // may name a file that does not exist.
    return QFileInfo::exists(own) || shipped.isEmpty() ? own : shipped;
}

bool ProgramFolder::isLaidOut(const QString& folder)
{
    // Only the registry is looked at: a folder whose template or databases are gone still counts
    // as laid out.
    return QFileInfo::exists(CompanyRegistry(folder).path());
}

namespace {

// Returns only when the registry already names this very server, compared letter by letter; the
// two messages tell another server from companies kept in the folder.
void refuseOtherStore(const CompanyRegistry& registry, const QString& server)
{
    const QString named = registry.server();
    if (named == server)
        return;
    if (!named.isEmpty())
        throw Failure(FolderTexts::otherServer.arg(registry.path(), named));
    throw Failure(FolderTexts::companiesInFolder.arg(registry.path(), server));
}

// What opening a company of an older version added to it, as init lists
// it; a key its entries kept out is refused, for the clerk to sort out.
QStringList addedTo(const QString& name, const Connection& connection)
{
    // The upgrade has already run when the connection was opened; this only reads its outcome, one
    // line of name, tab and table for each addition.
    if (!connection.upgrade().refusedKey.isEmpty())
        throw Failure(connection.upgrade().refusedKey);
    QStringList added;
    for (const QString& table : connection.upgrade().added)
        added << name + u'\t' + table;
    return added;
}

// The company list on the office's server and the tables every listed
// company lacks.
QStringList setUpServer(const QString& server, const QString& companyName)
{
    QStringList created;
    QStringList schemas;
    {
        // The office connection lives in this block alone, so the schema names are copied out
        // before it closes and the companies are opened after it.
        Connection office(ConnectionString::forServer(server));
        CompanyList list(office.db());
        TransactionGuard transaction(office.db());
        // Locked before exists() is asked, so that two set-ups at once do not both find the list
        // missing.
        list.lock();
        if (!list.exists())
            created << QStringLiteral("company_list");
        if (list.setUp({companyName, {}, {}, {}}))
            created << list.schemaOf(0);
        transaction.commit();
        for (int i = 0; i < list.count(); ++i)
            schemas << list.schemaOf(i);
    }
    for (const QString& schema : schemas) {
        Connection connection(ConnectionString::forSchema(server, schema));
        created << addedTo(schema, connection);
        // Asked for each company, so a repeated init sets up rights only where they are lacking,
        // each company in its own transaction.
        if (!CompanyRights::isSetUp(connection.db(), schema)) {
            TransactionGuard transaction(connection.db());
            CompanyRights::setUpCompany(connection.db(), schema);
            transaction.commit();
            created << schema + QStringLiteral("\trights");
        }
    }
    return created;
}

} // namespace

QStringList ProgramFolder::init(const QString& folder, const QString& companyName, const QString& server)
{
    if (!FileModes::makeFolder(folder))
        throw SystemFailure(QStringLiteral("無法建立資料夾 %1").arg(folder));
    const FolderLock lock(folder);
    QStringList created;

    CompanyRegistry registry(folder);
    // Noted once, before anything is written: the steps below write the registry and still need to
    // know that it was not there.
    const bool registryMissing = !QFileInfo::exists(registry.path());
    // Refused before the template or the help page is made, so a wrong server name adds neither to
    // the folder.
    if (!registryMissing && !server.isEmpty())
        refuseOtherStore(registry, server.trimmed());

    const QString templatePath = joinPath(folder, templateFileName());
    // The template comes before the companies, as the first company's database is copied from it.
    if (!QFileInfo::exists(templatePath)) {
        Schema::createDatabaseFile(templatePath);
        created << templateFileName();
    }
    const QString help = joinPath(folder, helpFileName());
    // A page already in the folder is kept, even when the shipped one differs.
    if (const QString shipped = shippedHelpPage(); !QFileInfo::exists(help) && !shipped.isEmpty()) {
        QFile page(shipped);
        if (!page.open(QIODevice::ReadOnly))
            throw SystemFailure(FileTexts::notRead.arg(shownPath(shipped), page.errorString()));
        WholeFile::write(help, page.readAll());
        created << helpFileName();
    }

    // The server first: a registry never names a server that was not set up.
    if (const QString service = registryMissing ? server.trimmed() : registry.server(); !service.isEmpty()) {
        const QStringList made = setUpServer(service, companyName);
        // An existing registry's own server is used and not rewritten; the one passed in counts
        // only for a new folder.
        if (registryMissing) {
            registry.write({{QStringLiteral("var"), QStringLiteral("server"), service}});
            created << CompanyRegistry::fileName();
        }
        // With a server no company database is made in the folder, only the template, the help
        // page and the registry.
        return created + made;
    }
    if (registryMissing) {
        registry.write({CompanyRegistry::countValue(1),
                        CompanyRegistry::companyValue(0, QStringLiteral("name"), companyName)});
        created << CompanyRegistry::fileName();
    }

    const QString firstCompany = joinPath(folder, CompanyRegistry::databaseFileName(0));
    // Checked apart from the registry, so a run that stopped after writing the registry is
    // completed by the next one.
    if (!QFileInfo::exists(firstCompany)) {
        DatabaseCopy::copy(templatePath, firstCompany);
        created << CompanyRegistry::databaseFileName(0);
    }

    QStringList databases{templateFileName()};
    // An unreadable count stands for one company, so the first is still brought up to date.
    for (int i = 0; i < registry.count().value_or(1); ++i)
        databases << CompanyRegistry::databaseFileName(i);
    for (const QString& name : databases) {
        // A company whose file is gone is passed over, so that the others are still upgraded.
        if (!QFileInfo::exists(joinPath(folder, name)))
            continue;
        // Opening the database is what upgrades it; the connection is needed no longer than this
        // line.
        created << addedTo(name, Connection(ConnectionString::build(folder, name)));
    }
    return created;
}
