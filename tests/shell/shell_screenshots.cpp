// Not a test: lays out the main window, the chooser, the add dialog and the
// splash on a throw-away folder and saves what they look like as PNGs, for a
// look under a real X server (xvfb-run).
#include "employees/frmAddEmp.h"
#include "shell/frmEn.h"
#include "shell/frmGetDB.h"
#include "shell/frmMain.h"

#include "Screenshots.h"
#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Screenshots shots(argc, argv);
    const auto save = [&shots](QWidget& w, const char* name) { shots.save(w, name); };

    TestProgramFolder folder({"台北總公司", "新竹分公司", "台中實業", "高雄貿易", "花蓮觀光"});
    folder.addEmployee("A001", "王小明", "1234567893");
    folder.addEmployee("A002", "陳美麗", "0510100001");
    folder.addEmployee("A010", "林志豪", "1719000603");

    ScriptedPrompts prompts;
    prompts.dialogHandlers << [&](QDialog& d) {
        auto& chooser = dynamic_cast<frmGetDB&>(d);
        chooser.Option1.at(2)->setChecked(true);
        save(chooser, "chooser");
        chooser.cmdOK->click();
    };
    folder.exec("INSERT INTO employee VALUES ('B1', '張三', '1234567893')", {}, 2);

    frmMain w(folder.path());
    startMainWindow(w);
    save(w, "main-init");
    w.tbr_ButtonClick(QStringLiteral("employee"));
    save(w, "main-employees");

    prompts.dialogHandlers << [&](QDialog& d) {
        auto& add = dynamic_cast<frmAddEmp&>(d);
        add.txtEmpID->setText("A020");
        add.txtEmpName->setText("黃大年");
        add.txtEmpAcno->setText("0531234567");
        save(add, "add-employee");
        add.reject();
    };
    w.tbr_ButtonClick(QStringLiteral("add"));

    frmEn splash(&w, 100000);
    splash.show();
    save(splash, "splash");
    return 0;
}
