#pragma once

#include "TestProgramFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>

// Entries of current and history files for the disk file tests.
inline void addEntry(const TestProgramFolder& folder, const QString& fileno, const QString& seqno,
                     const QString& id, const QVariant& amount, const QVariant& memo,
                     const QString& description = QStringLiteral("十月份薪資"))
{
    folder.exec(QStringLiteral("INSERT INTO mfile (mf_seqno, mf_id, mf_amt, mf_memo, mf_fileno, mf_description) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {seqno, id, amount, memo, fileno, description});
}

inline void addHistoryEntry(const TestProgramFolder& folder, const QString& date, const QString& fileno,
                            const QString& seqno, const QString& id, const QString& acno, const QVariant& amount,
                            const QVariant& memo, const QString& description = QStringLiteral("十月份薪資"))
{
    folder.exec(QStringLiteral("INSERT INTO hfile (hf_date, hf_fileno, hf_seqno, hf_id, hf_name, hf_acno, hf_amt, "
                               "hf_memo, hf_description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {date, fileno, seqno, id, QStringLiteral("某人"), acno, amount, memo, description});
}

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
