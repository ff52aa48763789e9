#pragma once

#include "FileBytes.h"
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

