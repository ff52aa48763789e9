#include "db/ConnectionString.h"

#include "platform/JoinPath.h"

#include <QStringList>

QString ConnectionString::build(const QString& programFolder, const QString& dbName,
                                const QString& user, const QString& password)
{
    return QStringLiteral("DRIVER=QSQLITE;DBQ=") + joinPath(programFolder, dbName.trimmed())
        + QStringLiteral(";UID=") + user + QStringLiteral(";PWD=") + password + u';';
}

ConnectionString ConnectionString::parse(const QString& strConn)
{
    ConnectionString parsed;
    for (const QString& field : strConn.split(u';', Qt::SkipEmptyParts)) {
        const int eq = field.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = field.left(eq).trimmed().toUpper();
        const QString value = field.mid(eq + 1);
        if (name == u"DRIVER")
            parsed.driver = value.trimmed();
        else if (name == u"DBQ")
            parsed.database = value.trimmed();
        else if (name == u"UID")
            parsed.user = value;
        else if (name == u"PWD")
            parsed.password = value;
    }
    return parsed;
}
