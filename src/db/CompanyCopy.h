#pragma once

#include "db/Connection.h"
#include "db/TransactionGuard.h"
#include "platform/WholeFile.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The total of a whole-number column.
struct ColumnTotal {
    QString column;
    qint64 total = 0;

    bool operator==(const ColumnTotal&) const = default;
};

// One table of a company as a copy read it: its rows and the totals of the
// columns Schema sums for it.
struct CopiedTable {
    QString name;
    qint64 rows = 0;
    QList<ColumnTotal> totals{};

    bool operator==(const CopiedTable&) const = default;
};

// A company open for a copy to another store: its connection inside a
// transaction that sees one moment of the company. On SQLite that
// transaction also holds the write lock, so another program's write waits
// (and gives up after the busy time) instead of landing in a company that
// is being moved away. Nothing is written: the transaction is rolled back.
class CompanySource {
public:
    explicit CompanySource(const QString& strConn);

    QSqlDatabase& db() { return m_connection.db(); }

private:
    Connection m_connection;
    TransactionGuard m_reading;
};

// A company copied between stores, a database file to a server schema or
// back: every table the schema lists, row by row with bound values, inside
// one transaction on the target; then each table's row count and totals
// are read back from the target and must equal the source's.
namespace CompanyCopy {
// Copies source into target's empty company tables inside the transaction
// the caller holds on target, which a Failure leaves to be rolled back.
// A table with rows that target lacks, a row target refuses, or a count or
// total that differs is a Failure naming the table (and both figures).
QList<CopiedTable> copy(const QSqlDatabase& source, const QSqlDatabase& target);

// The company as a new schema of the server target, in the caller's
// transaction there.
QList<CopiedTable> toServer(const QSqlDatabase& source, QSqlDatabase& target, const QString& schema);

// The company as a new database file made from the template, committed,
// verified and staged as target's new content: the caller puts it in place.
struct StagedCompany {
    StagedFile file;
    QList<CopiedTable> tables;
};
StagedCompany toFile(const QSqlDatabase& source, const QString& templatePath, const QString& target);
}
