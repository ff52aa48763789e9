#pragma once

#include "TestProgramFolder.h"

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

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}
