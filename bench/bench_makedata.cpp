// Makes the benchmark's company with the program's own stores:
//   bench_makedata FOLDER EMPLOYEES RUNS
// FOLDER is a program folder laid out by `ravarivo-cli init`. Company 0 gets
// EMPLOYEES employees, each with an account of his own, RUNS monthly salary
// runs cut off into history (one a month, back from 2026-12) and one current
// file paying everyone, left open.
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "employees/EmployeeStore.h"
#include "folder/CompanyRegistry.h"
#include "platform/Clock.h"
#include "transfers/TransferFileStore.h"
#include "ValidAccount.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

QList<Employee> employees(int count)
{
    QList<Employee> all;
    all.reserve(count);
    for (int i = 0; i < count; ++i)
        all << Employee{QStringLiteral("E%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("員工%1").arg(i),
                        validAccount(i)};
    return all;
}

FixedClock monthClock(int monthsBack)
{
    return FixedClock(QDateTime(QDate(2026, 12, 25).addMonths(-monthsBack), QTime(10, 0)));
}

// A file paying everyone a salary of their own, in one statement: the
// entries are numbered in employee order, so entry i gets the i-th amount.
QString paidFile(QSqlDatabase& db, int monthsBack)
{
    const FixedClock clock = monthClock(monthsBack);
    const QString fileno = TransferFileStore(db, clock).createFile(QStringLiteral("薪資"), QStringLiteral("月薪資"));
    Sql::exec(db,
              QStringLiteral("UPDATE mfile SET mf_amt = 30000 + ((CAST(mf_seqno AS INTEGER) - 1) % 5000) * 7 "
                             "WHERE mf_fileno = ?"),
              {fileno});
    return fileno;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: bench_makedata FOLDER EMPLOYEES RUNS\n");
        return 2;
    }
    const int count = args.at(2).toInt();
    const int runs = args.at(3).toInt();
    Connection connection(ConnectionString::build(args.at(1), CompanyRegistry::databaseFileName(0)));
    QSqlDatabase& db = connection.db();
    EmployeeStore(db).replaceAll(employees(count));
    if (runs > 0) {
        // The oldest run is paid by hand; each later month copies the one before.
        const FixedClock oldest = monthClock(runs);
        const QString first = TransferFileStore(db, oldest).cutOff(paidFile(db, runs)).historyNumber;
        for (int back = runs - 1; back >= 1; --back) {
            const FixedClock clock = monthClock(back);
            TransferFileStore store(db, clock);
            store.cutOff(*store.copyFile(FileSource::History, first, QStringLiteral("薪資%1").arg(back)));
        }
    }
    std::printf("%s\n", qPrintable(paidFile(db, 0)));
    return 0;
}
