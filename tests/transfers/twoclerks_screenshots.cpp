// Not a test: two clerks' windows on one company side by side. The left one
// types an amount; the right one shows it by itself, its current cell kept.
// The whole screen is saved as twoClerks.png, for a look under a real X
// server (Xvfb :N & DISPLAY=:N openbox & DISPLAY=:N twoclerks_screenshots
// DIR; with RAVARIVO_TEST_ENGINE=server inside scripts/with-test-server.sh
// the company is on the server).
#include "MainWindowGrids.h"
#include "Screenshots.h"
#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TransferFixture.h"
#include "platform/Clock.h"
#include "transfers/FileEntryModel.h"
#include "transfers/frmFileAdd.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
void openFile(frmMain& w, ScriptedPrompts& prompts)
{
    onNextDialog<frmFileAdd>(prompts, [](frmFileAdd& d) {
        d.lstCurr->setCurrentRow(0);
        QTest::mouseClick(d.cmdLoad, Qt::LeftButton);
    });
    w.tbr_ButtonClick(QStringLiteral("file"));
}

int rowOf(const frmMain& w, const QString& id)
{
    const QAbstractItemModel* grid = dataGrid(w)->model();
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->index(row, FileEntryModel::Id).data().toString() == id)
            return row;
    return -1;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Screenshots shots(argc, argv);
    TransferFixture fixture;
    const char* names[] = {"王小明", "李大華", "陳美玲"};
    for (int i = 0; i < 3; ++i) {
        const QString id = QStringLiteral("E0%1").arg(i + 1);
        fixture.folder.addEmployee(id, QString::fromUtf8(names[i]), QStringLiteral("1111111111"));
        fixture.folder.addEntry(QStringLiteral("0910200001"), QStringLiteral("0000%1").arg(i + 1), id,
                                (i + 1) * 1000, QStringLiteral("十月薪資"), QStringLiteral("十月"));
    }
    const FixedClock clock(QDateTime(QDate(2009, 10, 20), QTime(10, 0)));
    ScriptedPrompts prompts;
    frmMain left(fixture.folder.path()), right(fixture.folder.path());
    for (frmMain* w : {&left, &right}) {
        startMainWindow(*w, clock);
        openFile(*w, prompts);
    }
    left.setWindowTitle(left.windowTitle() + QStringLiteral(" — 甲"));
    right.setWindowTitle(right.windowTitle() + QStringLiteral(" — 乙"));
    left.move(0, 0);
    right.move(left.frameGeometry().width() + 8, 0);
    QTableView* rightGrid = dataGrid(right);
    rightGrid->setCurrentIndex(rightGrid->model()->index(rowOf(right, "E03"), FileEntryModel::Memo));

    QApplication::setActiveWindow(&left);
    QTableView* leftGrid = dataGrid(left);
    const QModelIndex amount = leftGrid->model()->index(rowOf(left, "E01"), FileEntryModel::Amount);
    leftGrid->setCurrentIndex(amount);
    leftGrid->edit(amount);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        return 1;
    editor->selectAll();
    editor->insert(QStringLiteral("1234567"));
    QTest::keyClick(editor, Qt::Key_Return);
    const bool shown = QTest::qWaitFor(
        [&] {
            return rightGrid->model()->index(rowOf(right, "E01"), FileEntryModel::Amount).data().toLongLong() == 1234567;
        },
        30000);
    shots.fromScreen(right, QStringLiteral("twoClerks"), true);
    return shown ? 0 : 1;
}
