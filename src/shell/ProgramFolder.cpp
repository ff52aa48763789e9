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

QStringList ProgramFolder::init(const QString& folder, const QString& companyName)
{
    if (!QDir().mkpath(folder))
        throw Failure(QStringLiteral("無法建立資料夾 %1").arg(folder));
    const FolderLock lock(folder);
    QStringList created;

    const QString templatePath = joinPath(folder, templateFileName());
    if (!QFileInfo::exists(templatePath)) {
        Schema::createDatabaseFile(templatePath);
        created << templateFileName();
    }

    CompanyRegistry registry(folder);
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

    QStringList databases{templateFileName()};
    for (int i = 0; i < registry.count().value_or(1); ++i)
        databases << CompanyRegistry::databaseFileName(i);
    for (const QString& name : databases) {
        if (!QFileInfo::exists(joinPath(folder, name)))
            continue;
        Connection connection(ConnectionString::build(folder, name));
        for (const QString& table : Schema::addLaterTables(connection.db()))
            created << name + u'\t' + table;
    }
    return created;
}
