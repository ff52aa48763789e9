// Not a test: the client's sheet in the window, under a real X server with a
// window manager (Xvfb and openbox): the open file's grid with its menu, and
// the import dialog with the figures side by side, agreeing and not, and
// with a sheet's refusals. Each is saved as NAME.png into the folder given
// on the command line.
#include "platform/Application.h"
#include "sheets/frmImportAmounts.h"
#include "shell/frmMain.h"
#include "transfers/FileView.h"
#include "transfers/frmFileAdd.h"

#include "FileBytes.h"
#include "Screenshots.h"
#include "ScriptedPrompts.h"
#include "TestProgramFolder.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Application::setUp();
    const Screenshots shots(argc, argv);

    TestProgramFolder folder;
    folder.addEmployee("E01", "王小明", "1111111111");
    folder.addEmployee("E02", "陳美麗", "2222222222");
    folder.addEmployee("E03", "許功蓋", "3333333333");
    const QString fileno = QStringLiteral("2612210001");
    folder.addEntry(fileno, "00001", "E01", 0, "十二月薪資", "十二月份薪資");
    folder.addEntry(fileno, "00002", "E02", 0, "十二月薪資", "十二月份薪資");
    folder.addEntry(fileno, "00003", "E03", 0, "十二月薪資", "十二月份薪資");
    const QString good = folder.file("十二月.csv");
    writeBytes(good, QStringLiteral("員工編號,實發金額,摘要\nE01,36500,\nE02,41000,年終獎金\nE03,28750,\n").toUtf8());
    const QString faulty = folder.file("十二月有誤.csv");
    writeBytes(faulty, QStringLiteral("員工編號,實發金額\nE01,36500\nE02,4100.5\nE01,100\nX99,2000\n").toUtf8());

    // The open file and its grid's menu.
    ScriptedPrompts prompts;
    prompts.dialogHandlers << [](QDialog& shown) {
        auto& files = dynamic_cast<frmFileAdd&>(shown);
        files.lstCurr->setCurrentRow(0);
        files.cmdLoad->click();
    };
    frmMain window(folder.path());
    window.setSplashMilliseconds(0);
    window.show();
    window.Form_Load();
    window.tbr_ButtonClick(QStringLiteral("file"));
    QTest::qWait(300);
    QTimer::singleShot(800, [&] {
        shots.fromScreen(window, QStringLiteral("gridMenu"));
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    QTableView* grid = window.fileView().DataGrid1;
    emit grid->customContextMenuRequested(grid->viewport()->rect().center());

    const auto shoot = [&](const QString& sheet, const QStringList& typed, const QString& name) {
        frmImportAmounts dialog(folder.strConn(), fileno, &window);
        dialog.show();
        dialog.txtSheet->setText(sheet);
        dialog.readSheet();
        dialog.txtCount->setText(typed.at(0));
        dialog.txtTotal->setText(typed.at(1));
        dialog.txtHash->setText(typed.at(2));
        shots.fromScreen(dialog, name);
    };
    shoot(good, {"3", "106,250", "6666666666"}, QStringLiteral("importAgrees"));
    shoot(good, {"4", "105,250", "6666666660"}, QStringLiteral("importDiffers"));
    shoot(faulty, {"3", "", ""}, QStringLiteral("importRefusals"));
    return 0;
}
