// Benchmarks of the work that grows with a company's size: the account
// check, writing the bank file, and the cut-off of a large salary run.
#include "TestProgramFolder.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "employees/AccountNumber.h"
#include "output/DiskFileWriter.h"
#include "platform/Clock.h"
#include "transfers/TransferFileStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// A company with the given number of employees and one current file that
// pays each of them.
struct Company {
    // All inserts share one transaction, so a company of 5000 is committed once instead of row by
    // row. Employee i gets entry i + 1 and the amount 30000 + i: the first is E000000 with entry
    // 00001 and 30000. The connection closes with the constructor; each benchmark opens its own.
    explicit Company(int employees)
    {
        Connection connection(folder.strConn());
        TransactionGuard guard(connection.db());
        for (int i = 0; i < employees; ++i) {
            const QString id = QStringLiteral("E%1").arg(i, 6, 10, QChar(u'0'));
            Sql::exec(connection.db(), "INSERT INTO employee VALUES (?, ?, ?)",
                      {id, QStringLiteral("員工%1").arg(i), "1234567893"});
            Sql::exec(connection.db(),
                      "INSERT INTO mfile (mf_seqno, mf_id, mf_amt, mf_memo, mf_fileno, mf_description) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {QStringLiteral("%1").arg(i + 1, 5, 10, QChar(u'0')), id, 30000 + i,
                       QStringLiteral("十月薪資"), "2412210001", QStringLiteral("十月")});
        }
        guard.commit();
    }
    // The database lives in this folder, so a Company has to outlive the connections opened on it.
    // The benchmarks declare it first, and it is destroyed last.
    TestProgramFolder folder;
};

// DoNotOptimize keeps the compiler from dropping a check whose result nobody reads. Each iteration
// counts as five items, one per number, so the rate is per check.
void CheckAccountNumbers(benchmark::State& state)
{
    const QStringList numbers{"1234567893", "0519000126", "0531234569", "0127800005", "1234567890"};
    for (auto _ : state) {
        for (const QString& number : numbers)
            benchmark::DoNotOptimize(CheckAccountNumber(number));
    }
    state.SetItemsProcessed(state.iterations() * numbers.size());
}
BENCHMARK(CheckAccountNumbers);

// The company is built once, ahead of the loop, and is not timed. Each iteration writes the same
// current file to the same target.
void WriteBankFile(benchmark::State& state)
{
    Company company(int(state.range(0)));
    Connection connection(company.folder.strConn());
    const QString target = company.folder.file("salary");
    for (auto _ : state) {
        const DiskFileResult result =
            DiskFileWriter(connection.db()).write(DiskFileSource::Current, {"2412210001"}, target);
        benchmark::DoNotOptimize(result.records);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WriteBankFile)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

// A cut-off moves the file into history, so it cannot be repeated on the same data: each iteration
// builds a new company while the timer is paused.
void CutOffSalaryRun(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Company company(int(state.range(0)));
        Connection connection(company.folder.strConn());
        TransferFileStore store(connection.db(), Clock::system());
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.cutOff("2412210001").historyRows);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CutOffSalaryRun)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of BENCHMARK_MAIN() because a QCoreApplication has to exist while the
// benchmarks use Qt. Initialize takes its own flags out of argv.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
