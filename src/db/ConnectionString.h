#pragma once

#include <QString>

// strConn: "DRIVER=QSQLITE;DBQ=<folder>/<file>;UID=sa;PWD=;" built once at
// start-up and parsed again by every connection that is opened with it.
struct ConnectionString {
    QString driver;
    QString database;  // full path of the company database file
    QString user;
    QString password;

    static QString build(const QString& programFolder, const QString& dbName,
                         const QString& user = QStringLiteral("sa"),
                         const QString& password = QString());
    static ConnectionString parse(const QString& strConn);
};
