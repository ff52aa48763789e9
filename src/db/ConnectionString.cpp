/*
 * Builds the text that names a company database and splits it into its fields again. The builders
 * put their values through field(), whose braces parse() undoes, so a path or password holding a
 * semicolon survives the round trip. forCompany() and ofPlace() choose between a file in the
 * program folder and a schema on a server, and place() writes the record that ofPlace() reads
 * back.
 */
#include "db/ConnectionString.h"

#include "platform/JoinPath.h"

#include <QFileInfo>

namespace {

// A value that holds ';', a brace or blanks at its ends travels in braces,
// '}' doubled, so that no folder name or password can end its field or
// start another. Ordinary values stay as they are.
QString field(const QString& name, const QString& value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}')
        && value.trimmed() == value;
    // A password of a;b} fails this test and is written as PWD={a;b}}}; where the first two
    // closing braces stand for the one in the value and the third ends it.
    if (plain)
        return name + u'=' + value + u';';
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return name + QStringLiteral("={") + escaped + QStringLiteral("};");
}

} // namespace

QString ConnectionString::build(const QString& programFolder, const QString& dbName,
                                const QString& user, const QString& password)
{
    return field(QStringLiteral("DRIVER"), QStringLiteral("QSQLITE"))
        + field(QStringLiteral("DBQ"), joinPath(programFolder, dbName.trimmed()))
        + field(QStringLiteral("UID"), user) + field(QStringLiteral("PWD"), password);
}

QString ConnectionString::forCompany(const QString& programFolder, const QString& dbName, const QString& server)
{
    if (server.trimmed().isEmpty())
        return build(programFolder, dbName);
    // Everything from the first dot on is dropped, so "a.b.mdb" gives the schema "a"; a name
    // without a dot passes whole.
    return forSchema(server, dbName.trimmed().section(u'.', 0, 0));
}

QString ConnectionString::forSchema(const QString& server, const QString& schema)
{
    return forServer(server) + field(QStringLiteral("DBQ"), schema);
}

QString ConnectionString::forServer(const QString& server)
{
    return field(QStringLiteral("DRIVER"), QStringLiteral("QPSQL")) + field(QStringLiteral("SERVICE"), server.trimmed());
}

ConnectionString ConnectionString::parse(const QString& strConn)
{
    ConnectionString parsed;
    qsizetype at = 0;
    while (at < strConn.size()) {
        const qsizetype eq = strConn.indexOf(u'=', at);
        // Text with no further equals sign ends the reading; fields already found are kept, the
        // others stay empty.
        if (eq < 0)
            break;
        const QString name = strConn.mid(at, eq - at).trimmed().toUpper();
        QString value;
        bool braced = false;
        at = eq + 1;
        if (at < strConn.size() && strConn.at(at) == u'{') {
            braced = true;
            for (++at; at < strConn.size(); ++at) {
                if (strConn.at(at) == u'}') {
                    // A doubled brace adds one to the value, and the extra step passes its second
                    // half so that it is not taken for the closing one.
                    if (at + 1 < strConn.size() && strConn.at(at + 1) == u'}') {
                        value += u'}';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                value += strConn.at(at);
            }
            // Anything between the closing brace and the next semicolon is skipped. If the brace
            // is never closed, the value has taken the rest of the text and the loop ends here.
            const qsizetype end = strConn.indexOf(u';', at);
            at = end < 0 ? strConn.size() : end + 1;
        } else {
            const qsizetype end = strConn.indexOf(u';', at);
            // A length of -1 takes all that is left, so the last field needs no semicolon.
            value = strConn.mid(at, end < 0 ? -1 : end - at);
            at = end < 0 ? strConn.size() : end + 1;
        }
        // Blanks inside braces belong to a path and are kept. User and password are never trimmed,
        // unknown names are ignored, and a repeated name overwrites the earlier value.
        if (name == u"DRIVER")
            parsed.driver = value.trimmed();
        else if (name == u"DBQ")
            parsed.database = braced ? value : value.trimmed();
        else if (name == u"UID")
            parsed.user = value;
        else if (name == u"PWD")
            parsed.password = value;
        else if (name == u"SERVICE")
            parsed.service = value.trimmed();
    }
    return parsed;
}

QJsonObject ConnectionString::place() const
{
    if (onServer())
        return {{u"server"_qs, service}, {u"database"_qs, database}};
    return {{u"database"_qs, QFileInfo(database).fileName()}};
}

QString ConnectionString::ofPlace(const QString& programFolder, const QJsonObject& place)
{
    const QString server = place.value(u"server"_qs).toString();
    const QString database = place.value(u"database"_qs).toString();
    // A record without "server" reads as an empty string here and so means a file.
    return server.isEmpty() ? build(programFolder, database) : forSchema(server, database);
}
