// Not a test: the program as a clerk meets it under a real X server with a
// window manager (xvfb-run, or Xvfb and openbox), every window with its
// title bar: file mode with a 13-character total and a longer one, maximised, the file dialog, a message
// box, the print preview, the description and disk dialogs. Each is saved as
// NAME.png into the folder given on the command line.
#include "platform/Application.h"
#include "employees/EmployeeView.h"
#include "shell/frmMain.h"
#include "transfers/frmDesrc.h"
#include "transfers/frmFileAdd.h"
#include "output/frmSaveToDisk.h"

#include "Screenshots.h"
#include "TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QTimer>
#include <functional>

namespace {

QDir out;

// The window as the screen shows it, title bar and frame included.
void grabScreen(QWidget& window, const QString& name)
{
    QTest::qWait(400);
    const QRect frame = window.frameGeometry();
    QGuiApplication::primaryScreen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(out.filePath(name + QStringLiteral(".png")));
}

// The clerk's hand for each modal window as it opens, in turn.
QQueue<std::function<void(QWidget&)>> hands;

void watchModals()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        // Watched through a guard: a dialog opened again may be given the
        // address of the one before, which is gone by then.
        static QPointer<QWidget> handled;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == handled || hands.isEmpty())
            return;
        handled = modal;
        hands.dequeue()(*modal);
    });
    timer->start(300);
}

void grabAndClose(QWidget& modal, const QString& name)
{
    grabScreen(modal, name);
    modal.close();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Application::setUp();
    const Screenshots shots(argc, argv);
    out = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    TestProgramFolder folder;
    folder.addEmployee("A001", "王小明", "1234567893");
    folder.addEmployee("A002", "陳美麗", "0510100001");
    folder.addEntry("2612210001", "00001", "A001", 9999999000LL, "十二月薪資", "十二月份薪資");
    folder.addEntry("2612210001", "00002", "A002", 999, "十二月薪資", "十二月份薪資");
    folder.addEntry("2612210002", "00001", "A001", 500, "獎金", "年終獎金");
    folder.addEntry("2612210002", "00002", "A002", 9999999999LL, "獎金", "年終獎金");
    folder.addEntry("2612210002", "00003", "A002", 9999999999LL, "獎金", "年終獎金");

    frmMain window(folder.path());
    window.setSplashMilliseconds(0);
    watchModals();
    window.Form_Load();

    // File mode: the program's own file dialog, then the file with its total.
    hands << [](QWidget& modal) {
        auto& files = dynamic_cast<frmFileAdd&>(modal);
        files.lstCurr->setCurrentRow(0);
        grabScreen(files, QStringLiteral("frmFileAdd"));
        files.cmdLoad->click();
    };
    window.tbr_ButtonClick(QStringLiteral("file"));
    grabScreen(window, QStringLiteral("fileModeTotal"));

    // Maximised: the grid fills the window, the total at its right edge.
    window.showMaximized();
    grabScreen(window, QStringLiteral("fileModeMaximized"));
    window.showNormal();

    // A total past 13 characters is set smaller, every digit still there.
    hands << [](QWidget& modal) {
        auto& files = dynamic_cast<frmFileAdd&>(modal);
        files.lstCurr->setCurrentRow(1);
        files.cmdLoad->click();
    };
    window.tbr_ButtonClick(QStringLiteral("file"));
    grabScreen(window, QStringLiteral("fileModeLongTotal"));
    hands << [](QWidget& modal) {
        auto& files = dynamic_cast<frmFileAdd&>(modal);
        files.lstCurr->setCurrentRow(0);
        files.cmdLoad->click();
    };
    window.tbr_ButtonClick(QStringLiteral("file"));

    // The print preview at page width.
    hands << [](QWidget& modal) { grabAndClose(modal, QStringLiteral("printPreview")); };
    window.tbr_ButtonClick(QStringLiteral("print"));

    // The disk dialog with both lists filled, and its input box for the name.
    hands << [](QWidget& modal) {
        auto& disk = dynamic_cast<frmSaveToDisk&>(modal);
        disk.lstCurrent->setCurrentRow(0);
        disk.lstCurrent_DblClick();
        grabScreen(disk, QStringLiteral("frmSaveToDisk"));
        QTimer::singleShot(0, disk.cmdOK, &QPushButton::click);
    };
    hands << [](QWidget& modal) { grabAndClose(modal, QStringLiteral("inputBox")); };
    hands << [](QWidget& modal) { modal.close(); };
    window.tbr_ButtonClick(QStringLiteral("save"));

    // The help window, over the main window.
    QFile::copy(QStringLiteral(SOURCE_DIR "/resources/vesk.html"), folder.file(QStringLiteral("vesk.html")));
    window.tbr_ButtonClick(QStringLiteral("help"));
    QTest::qWait(600);
    QGuiApplication::primaryScreen()->grabWindow(0).save(out.filePath(QStringLiteral("helpOverMain.png")));
    if (auto* help = window.findChild<QWidget*>(QStringLiteral("frmHelp")))
        help->close();

    // The description dialog's memo caption.
    frmDesrc desrc(&window);
    desrc.show();
    grabScreen(desrc, QStringLiteral("frmDesrc"));
    desrc.close();

    // Qt's file dialog (the employee import), cancelled: the message box says so.
    window.tbr_ButtonClick(QStringLiteral("employee"));
    hands << [](QWidget& modal) { grabAndClose(modal, QStringLiteral("fileDialog")); };
    hands << [](QWidget& modal) { grabAndClose(modal, QStringLiteral("messageBox")); };
    window.employeeView().cmdImport->click();
    return 0;
}
