// Not a test: lays out file mode of the main window and the dialogs of
// transfer files on a throw-away folder and saves what they look like as
// PNGs, for a look under a real X server (xvfb-run transfers_screenshots DIR).
#include "shell/frmMain.h"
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

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Screenshots shots(argc, argv);
    const auto save = [&shots](QWidget& w, const char* name) { shots.save(w, name); };

    TestProgramFolder folder;
    folder.addEmployee("A001", "王小明", "1234567893");
    folder.addEmployee("A002", "陳美麗", "0510100001");
    folder.addEmployee("A010", "林志豪", "1719000603");
    folder.exec("INSERT INTO mfile VALUES ('00001', 'A001', 32000, '十月薪資', '0910200001', '十月份薪資'), "
                "('00002', 'A002', 2147483647, '十月薪資', '0910200001', '十月份薪資'), "
                "('00003', 'A010', 0, '十月薪資', '0910200001', '十月份薪資'), "
                "('00001', 'A001', 500, '獎金', '0910200002', '年終獎金')");
    folder.exec("INSERT INTO hfile VALUES ('2009-09-30', '0909300001', '00001', 'A001', '王小明', "
                "'1234567893', 31000, '九月薪資', '九月份薪資')");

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

    frmFileAdd files(&window, window.strConn, window.clock());
    frmDesrc desrc(&files);
    desrc.show();
    save(desrc, "frmDesrc");
    frmAddFile add(&window, window.strConn, window.fileno, window.labFDesrc->text());
    add.show();
    save(add, "frmAddFile");
    frmDelete remove(&window);
    remove.show();
    save(remove, "frmDelete");
    return 0;
}
