// Not a test: lays out file mode of the main window and the dialogs of
// transfer files on a throw-away folder and saves what they look like as
// PNGs, for a look under a real X server (xvfb-run transfers_screenshots DIR).
#include "shell/frmMain.h"
#include "MainWindowGrids.h"
#include "transfers/frmAddFile.h"
#include "transfers/frmDelete.h"
#include "transfers/frmDesrc.h"
#include "transfers/frmFileAdd.h"

#include "Screenshots.h"
#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QMessageBox>
#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>
#include "transfers/FileEntryModel.h"
#include "platform/Prompts.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Screenshots shots(argc, argv);
    const auto save = [&shots](QWidget& w, const char* name) { shots.save(w, name); };

    TestProgramFolder folder;
    folder.addEmployee("A001", "王小明", "1234567893");
    folder.addEmployee("A002", "陳美麗", "0510100001");
    folder.addEmployee("A010", "林志豪", "1719000603");
    folder.addEntry("0910200001", "00001", "A001", 32000, "十月薪資", "十月份薪資");
    folder.addEntry("0910200001", "00002", "A002", 2147483647, "十月薪資", "十月份薪資");
    folder.addEntry("0910200001", "00003", "A010", 0, "十月薪資", "十月份薪資");
    folder.addEntry("0910200002", "00001", "A001", 500, "獎金", "年終獎金");
    folder.addHistory({{.date = "2009-09-30", .fileno = "0909300001", .seqno = "00001", .id = "A001", .name = "王小明",
                        .acno = "1234567893", .amt = 31000, .memo = "九月薪資", .description = "九月份薪資"}});

    ScriptedPrompts prompts;
    frmMain window(folder.path());
    startMainWindow(window);
    prompts.dialogHandlers << [&](QDialog& d) {
        auto& files = dynamic_cast<frmFileAdd&>(d);
        files.lstCurr->setCurrentRow(0);
        save(files, "frmFileAdd");
        QTest::mouseClick(files.cmdLoad, Qt::LeftButton);
    };
    window.tbr_ButtonClick(QStringLiteral("file"));
    save(window, "fileMode");

    // A bad amount typed into the grid, refused by a real message box once
    // the grid is done with its editor; the clerk is back in the cell.
    DesktopPrompts desktop;
    Prompts::install(&desktop);
    QTimer::singleShot(800, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(argc > 1 ? argv[1] : ".").filePath("gridRefusal.png"));
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    const QModelIndex cell = dataGrid(window)->model()->index(0, FileEntryModel::Amount);
    dataGrid(window)->setCurrentIndex(cell);
    dataGrid(window)->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(dataGrid(window)->indexWidget(cell));
    editor->selectAll();
    QTest::keyClicks(editor, "12a");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(1200);
    save(window, "gridRefusalBackInCell");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // Another clerk changed the amount meanwhile: the typed one is refused,
    // the grid shows what is stored now behind the box.
    folder.exec("UPDATE mfile SET mf_amt = 35000 WHERE mf_fileno = '0910200001' AND mf_seqno = '00001'");
    QTimer::singleShot(800, [&] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(argc > 1 ? argv[1] : ".").filePath("gridCollision.png"));
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
    });
    dataGrid(window)->setCurrentIndex(cell);
    dataGrid(window)->edit(cell);
    editor = qobject_cast<QLineEdit*>(dataGrid(window)->indexWidget(cell));
    editor->selectAll();
    QTest::keyClicks(editor, "33000");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(1200);
    Prompts::install(&prompts);

    frmFileAdd files(&window, window.strConn(), window.clock(), FileOpening{});
    frmDesrc desrc(&files);
    desrc.show();
    save(desrc, "frmDesrc");
    frmAddFile add(&window, window.strConn(), frmAddFile::Store{});
    add.show();
    save(add, "frmAddFile");
    frmDelete remove(&window);
    remove.show();
    save(remove, "frmDelete");
    return 0;
}
