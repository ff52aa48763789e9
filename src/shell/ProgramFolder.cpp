#include "shell/ProgramFolder.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Schema.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"
#include "shell/CompanyRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

void ProgramFolder::copyWhole(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("無法讀取 %1：%2").arg(source, in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw Failure(QStringLiteral("無法寫入 %1：%2").arg(target, out.errorString()));
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            throw Failure(QStringLiteral("無法讀取 %1：%2").arg(source, in.errorString()));
        if (out.write(chunk) != chunk.size())
            throw Failure(QStringLiteral("無法寫入 %1：%2").arg(target, out.errorString()));
    }
    if (!out.commit())
        throw Failure(QStringLiteral("無法寫入 %1：%2").arg(target, out.errorString()));
}

QStringList ProgramFolder::init(const QString& folder, const QString& companyName)
{
    if (!QDir().mkpath(folder))
        throw Failure(QStringLiteral("無法建立資料夾 %1").arg(folder));
    QStringList created;

    const QString templatePath = joinPath(folder, templateFileName());
    if (!QFileInfo::exists(templatePath)) {
        Schema::createDatabaseFile(templatePath);
        created << templateFileName();
    }

    CompanyRegistry registry(folder);
    if (!QFileInfo::exists(registry.path())) {
        if (!registry.setCount(1) || !registry.setCompanyValue(0, QStringLiteral("name"), companyName))
            throw Failure(QStringLiteral("無法寫入 %1").arg(registry.path()));
        created << CompanyRegistry::fileName();
    }

    const QString firstCompany = joinPath(folder, CompanyRegistry::databaseFileName(0));
    if (!QFileInfo::exists(firstCompany)) {
        copyWhole(templatePath, firstCompany);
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
