// Times the main window on a benchmark company, offscreen:
//   bench_window FOLDER SCENARIO [FILENO]
// SCENARIO is one of
//   file-dialog     the file dialog opening (its current and history lists)
//   grid            FILENO shown in the grid, painted
//   edit            FILENO in the grid, then amounts typed into cells with
//                   the cell editor and Enter: the median time from Enter
//                   to the new total shown, beside the same UPDATE and
//                   commit alone
//   history-month   history mode for the newest month
//   history-all     history mode for the whole range
// Prints "name<TAB>milliseconds" lines, then the peak memory in kB.
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "folder/CompanyRegistry.h"
#include "history/frmQuery.h"
#include "platform/Clock.h"
#include "ScriptedPrompts.h"
#include "shell/frmMain.h"
#include "transfers/FileEntryModel.h"
#include "transfers/FileView.h"
#include "transfers/frmFileAdd.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

void report(const char* name, double ms)
{
    std::printf("%s\t%.2f\n", name, ms);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double sinceMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The window painted: what the clerk waits for.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

void timeHistory(frmMain& w, ScriptedPrompts& prompts, QDate from, QDate to, const char* name)
{
    prompts.dialogHandlers << [=](QDialog& dialog) {
        auto& query = dynamic_cast<frmQuery&>(dialog);
        query.DTStart->setDate(from);
        query.DTEnd->setDate(to);
        QTest::mouseClick(query.cmdQuery, Qt::LeftButton);
    };
    QElapsedTimer timer;
    timer.start();
    w.tbr_ButtonClick(QStringLiteral("history"));
    settle();
    report(name, sinceMs(timer));
}

// Amounts typed into cells as the clerk does, through the cell editor and
// Enter, each beside the same UPDATE and its commit alone on a connection
// of its own; the two take turns in going first.
void timeEdits(frmMain& w, const QString& strConn, const QString& fileno)
{
    FileView& view = w.fileView();
    auto* model = view.entries();
    Connection connection(strConn);
    QSqlQuery update(connection.db());
    update.prepare(QStringLiteral("UPDATE mfile SET mf_amt = ? WHERE mf_fileno = ? AND mf_seqno = ?"));
    QList<double> edits, enters, updates;
    const auto bare = [&](int i) {
        QElapsedTimer timer;
        timer.start();
        update.addBindValue(50000 + i);
        update.addBindValue(fileno);
        update.addBindValue(model->entries().at((i * 37 + 1) % model->rowCount()).seqno);
        update.exec();
        updates << sinceMs(timer);
    };
    const auto typed = [&](int i) {
        const QModelIndex cell = model->index((i * 37) % model->rowCount(), FileEntryModel::Amount);
        QElapsedTimer timer;
        timer.start();
        view.DataGrid1->setCurrentIndex(cell);
        view.DataGrid1->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(view.DataGrid1->indexWidget(cell));
        if (editor == nullptr) {
            std::fprintf(stderr, "no cell editor\n");
            std::exit(1);
        }
        editor->selectAll();
        editor->insert(QString::number(40000 + i));
        QElapsedTimer entered;
        entered.start();
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        enters << sinceMs(entered);
        edits << sinceMs(timer);
    };
    for (int i = 0; i < 21; ++i) {
        if (i % 2 == 0) {
            typed(i);
            bare(i);
        } else {
            bare(i);
            typed(i);
        }
    }
    report("edit-to-total", median(enters));
    report("edit-whole", median(edits));
    report("update-and-commit", median(updates));
    std::printf("total-shown\t%s\n", qPrintable(view.lbTotal->text()));
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_window FOLDER SCENARIO [FILENO]\n");
        return 2;
    }
    const QString scenario = args.at(2);
    const QString fileno = args.value(3);
    const FixedClock clock(QDateTime(QDate(2026, 12, 25), QTime(10, 0)));
    ScriptedPrompts prompts;
    frmMain w(args.at(1));
    w.setClock(clock);
    w.splashMilliseconds = 0;
    w.show();
    w.Form_Load();
    settle();

    if (scenario == QLatin1String("file-dialog")) {
        QElapsedTimer timer;
        prompts.dialogHandlers << [&](QDialog& dialog) {
            settle();
            report("file-dialog", sinceMs(timer));
            QTest::mouseClick(dynamic_cast<frmFileAdd&>(dialog).cmdCancel, Qt::LeftButton);
        };
        timer.start();
        w.tbr_ButtonClick(QStringLiteral("file"));
    } else if (scenario == QLatin1String("grid") || scenario == QLatin1String("edit")) {
        w.fun = Mode::File;
        QElapsedTimer timer;
        timer.start();
        w.fileView().openFile(fileno);
        settle();
        report("grid", sinceMs(timer));
        if (scenario == QLatin1String("edit"))
            timeEdits(w, ConnectionString::build(args.at(1), CompanyRegistry::databaseFileName(0)), fileno);
    } else if (scenario == QLatin1String("history-month")) {
        timeHistory(w, prompts, QDate(2026, 11, 1), QDate(2026, 11, 30), "history-month");
    } else if (scenario == QLatin1String("history-all")) {
        timeHistory(w, prompts, QDate(1990, 1, 1), QDate(2026, 12, 31), "history-all");
    } else {
        std::fprintf(stderr, "unknown scenario\n");
        return 2;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak-kB\t%ld\n", usage.ru_maxrss);
    return 0;
}
