// Times the review of a run against the company's last bank file, as the
// bank file's use case asks for it before writing:
//   bench_review FOLDER FILENO [REPS]
// Prints the median milliseconds of REPS reviews (default 5) of the
// current file FILENO, and how many remarks the review made.
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "folder/CompanyRegistry.h"
#include "output/RunReview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_review FOLDER FILENO [REPS]\n");
        return 2;
    }
    const QString fileno = args.at(2);
    const int reps = args.size() > 3 ? args.at(3).toInt() : 5;
    Connection connection(ConnectionString::build(args.at(1), CompanyRegistry::databaseFileName(0)));
    const qint64 total =
        Sql::scalar(connection.db(), QStringLiteral("SELECT sum(mf_amt) FROM mfile WHERE mf_fileno = ?"), {fileno})
            .toLongLong();
    QList<double> times;
    qsizetype remarks = 0;
    for (int i = 0; i < reps; ++i) {
        QElapsedTimer timer;
        timer.start();
        remarks = RunReview(connection.db()).remarks(DiskFileSource::Current, {fileno}, total).size();
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    std::printf("review\t%.2f\nremarks\t%lld\n", times.at(times.size() / 2), qlonglong(remarks));
    return 0;
}
