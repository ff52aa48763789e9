/*
 * Finds the folder that holds the ini file, the template and the company databases, and sets up
 * what is lacking in it. locate chooses the folder and calls init only for a user's own folder
 * that has no ini yet. init may be run again on a folder in use: it creates just the files that
 * are not there, then adds later tables to the databases, and returns a list of what it made.
 */
#include "shell/ProgramFolder.h"

#include "db/Connection.h"
#include "db/DatabaseCopy.h"
#include "db/ConnectionString.h"
#include "db/Schema.h"
#include "platform/Failure.h"
#include "platform/FolderLock.h"
#include "platform/JoinPath.h"
#include "shell/CompanyRegistry.h"

#include <QCoreApplication>
#include <QDir>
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

// The first match wins: the folder asked for, the environment variable, the executable's folder if
// it has an ini, then the user's own data folder. The first two are returned as given, without a
// look at what they contain.
QString ProgramFolder::locate(const QString& asked)
{
    if (!asked.isEmpty())
        return asked;
    if (const QString fromEnvironment = qEnvironmentVariable("RAVARIVO_FOLDER"); !fromEnvironment.isEmpty())
        return fromEnvironment;
    if (QFileInfo::exists(joinPath(ofExecutable(), CompanyRegistry::fileName())))
        return ofExecutable();
    // An installed copy: its own folder is the system's, not the clerk's.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (own.isEmpty())
        throw Failure(QStringLiteral("找不到使用者的資料夾"));
    if (!QFileInfo::exists(joinPath(own, CompanyRegistry::fileName())))
        init(own, defaultCompanyName());
    return own;
}

QString ProgramFolder::helpPage(const QString& folder)
{
    const QString own = joinPath(folder, helpFileName());
    const QString installed = QDir(ofExecutable()).filePath(QStringLiteral("../share/ravarivo/") + helpFileName());
    // The installed page is taken only when the folder has none and the installed one exists. With
    // neither, the path in the folder is returned, so the caller may get a file that does not
    // exist.
    return QFileInfo::exists(own) || !QFileInfo::exists(installed) ? own : QDir::cleanPath(installed);
}

QStringList ProgramFolder::init(const QString& folder, const QString& companyName)
{
    if (!QDir().mkpath(folder))
        throw Failure(QStringLiteral("無法建立資料夾 %1").arg(folder));
    // Taken after mkpath, since the folder has to exist, and held until init returns.
    const FolderLock lock(folder);
    QStringList created;

    // The template comes first because the first company's database is copied from it below.
    const QString templatePath = joinPath(folder, templateFileName());
    if (!QFileInfo::exists(templatePath)) {
        Schema::createDatabaseFile(templatePath);
        created << templateFileName();
    }

    CompanyRegistry registry(folder);
    // An existing ini is left as it is, and companyName then has no effect.
    if (!QFileInfo::exists(registry.path())) {
        registry.write({CompanyRegistry::countValue(1),
                        CompanyRegistry::companyValue(0, QStringLiteral("name"), companyName)});
        created << CompanyRegistry::fileName();
    }

    const QString firstCompany = joinPath(folder, CompanyRegistry::databaseFileName(0));
    if (!QFileInfo::exists(firstCompany)) {
        DatabaseCopy::copy(templatePath, firstCompany);
        created << CompanyRegistry::databaseFileName(0);
    }

    // With comps at 3 this lists the template and ravarivo0.mdb to ravarivo2.mdb; an unreadable
    // count is taken as 1.
    QStringList databases{templateFileName()};
    for (int i = 0; i < registry.count().value_or(1); ++i)
        databases << CompanyRegistry::databaseFileName(i);
    for (const QString& name : databases) {
        // A company that is counted but has no file is passed over; only company 0 gets its
        // database created here.
        if (!QFileInfo::exists(joinPath(folder, name)))
            continue;
        Connection connection(ConnectionString::build(folder, name));
        // These entries hold file name, tab and table, which tells them from the plain names of
        // new files.
        for (const QString& table : Schema::addLaterTables(connection.db()))
            created << name + u'\t' + table;
    }
    return created;
}
