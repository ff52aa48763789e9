#pragma once

#include "FileBytes.h"
#include "TestProgramFolder.h"
#include "db/ConnectionString.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>

// One bank record with the fixed parts around the three fields.
inline QByteArray diskLine(const QByteArray& account, const QByteArray& amount, const QByteArray& memo)
{
    return account.leftJustified(10, ' ') + amount + "192" + QByteArray(11, ' ') + memo.leftJustified(10, ' ')
        + QByteArray(15, ' ') + "\r\n";
}


// Where the folder keeps the copies of company's bank files: by its number,
// on a server by its schema.
inline QString keptCopiesFolder(const TestProgramFolder& folder, int company = 0)
{
    const QString name =
        folder.onServer() ? ConnectionString::parse(folder.strConn(company)).database : QString::number(company);
    return folder.file(QStringLiteral("sent/") + name);
}
