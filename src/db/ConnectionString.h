#pragma once

#include <QJsonObject>
#include <QString>

// strConn: "DRIVER=QSQLITE;DBQ=<folder>/<file>;UID=sa;PWD=;" built once at
// start-up and parsed again by every connection that is opened with it. On a
// server it is "DRIVER=QPSQL;SERVICE=<libpq service>;DBQ=<company schema>;":
// host, user and password stay in libpq's service and password files.
struct ConnectionString {
    QString driver;
    QString database;  // full path of the company database file; on a server the company's schema
    QString user;
    QString password;
    QString service;   // the libpq service of the server

    bool onServer() const { return driver == u"QPSQL"; }
    // The name a company keeps whatever other companies do: on a server its
    // schema, which a removal never renames; empty for a folder's file,
    // whose number is its name.
    QString lastingName() const { return onServer() ? database : QString(); }
    // Where a plan's record finds the company again, the program folder
    // being the plan's own: "database" its file's name, or "server" and
    // "database" the service and the schema.
    QJsonObject place() const;
    static QString ofPlace(const QString& programFolder, const QJsonObject& place);

    // The company database dbName (e.g. "ravarivo2.mdb") of a program folder:
    // the file in the folder, or with a server named the schema of that name
    // ("ravarivo2") on the server.
    static QString forCompany(const QString& programFolder, const QString& dbName, const QString& server);
    // A company's schema on the server.
    static QString forSchema(const QString& server, const QString& schema);
    // The office's database on the server itself, without a company: the
    // shared company list ("DRIVER=QPSQL;SERVICE=<service>;").
    static QString forServer(const QString& server);

    static QString build(const QString& programFolder, const QString& dbName,
                         const QString& user = QStringLiteral("sa"),
                         const QString& password = QString());
    static ConnectionString parse(const QString& strConn);
};
