#pragma once

#include "TestProgramFolder.h"
#include "db/Connection.h"

#include <QStringList>
#include <QVariant>

// A program folder with a company database and an open connection to it,
// plus short ways to lay down entries and read tables back as text.
struct TransferFixture {
    TestProgramFolder folder;
    Connection connection{folder.strConn()};

    void addEntry(const QString& fileno, const QString& seqno, const QString& id, const QVariant& amount,
                  const QString& memo = QStringLiteral("m"), const QString& description = QStringLiteral("d"));
    void addHistory(const QString& date, const QString& fileno, const QString& seqno, const QString& id,
                    const QVariant& amount, const QString& memo = QStringLiteral("m"),
                    const QString& description = QStringLiteral("h"));
    // Each row's values joined by "|", NULL shown as "NULL".
    QStringList rows(const QString& select, const QVariantList& values = {});
};
