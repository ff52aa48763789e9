// Not a test: the dialogs a clerk meets in Chinese, under a real X server
// with a window manager (Xvfb and openbox): the history calendar open, the
// import's file dialog and its list of types, the chooser with a long name,
// the audit grid and the disk dialog in history mode, and grown. Each is saved as
// NAME.png into the folder given on the command line.
#include "employees/texts.h"
#include "folder/CompanyRegistry.h"
#include "history/frmQuery.h"
#include "output/frmSaveToDisk.h"
#include "platform/Application.h"
#include "platform/Prompts.h"
#include "settings/frmAudit.h"
#include "settings/frmConfig.h"
#include "shell/frmGetDB.h"

#include "Screenshots.h"
#include "TestProgramFolder.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QScreen>

namespace {

void touch(const QString& path, int bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(bytes, 'x'));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Application::setUp();
    const Screenshots shots(argc, argv);

    TestProgramFolder folder({u"台灣精密機械工業股份有限公司新竹科學園區第二分公司"_qs, u"乙公司"_qs});
    folder.addEmployee("A001", "王小明", "1234567893");
    folder.addHistory({{.date = "2026-11-25", .fileno = "2611250001", .seqno = "00001", .id = "A001",
                        .amt = 36500, .memo = "薪資", .description = "十一月薪資"},
                       {.date = "2026-12-21", .fileno = "2612210001", .seqno = "00001", .id = "A001",
                        .amt = 41000, .memo = "薪資", .description = "十二月薪資"}});

    // The history query's calendar, opened from its date picker.
    frmQuery query(QDate(2026, 12, 21), nullptr);
    query.show();
    QTest::qWait(300);
    QDateEdit* picker = query.DTStart;
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
    shots.fromScreen(query, u"calendar"_qs, true);
    if (query.DTStart->calendarWidget())
        query.DTStart->calendarWidget()->window()->close();
    query.close();

    // The import's file dialog on a folder of lists, then its file types.
    QTemporaryDir lists;
    QDir(lists.path()).mkdir(u"十二月"_qs);
    touch(lists.filePath(u"員工名單.txt"_qs), 1800);
    touch(lists.filePath(u"員工名單.csv"_qs), 250000);
    touch(lists.filePath(u"EmpData.csv"_qs), 90);
    QFileDialog files(nullptr, QString(), lists.path());
    DesktopPrompts::showInChinese(files);
    files.setFileMode(QFileDialog::ExistingFile);
    using namespace EmployeeTexts;
    files.setNameFilters({filterAll, filterText, filterBatch, filterUtf8Text, filterUtf8Csv});
    files.selectNameFilter(filterAll);
    files.show();
    shots.fromScreen(files, u"fileDialog"_qs);
    if (auto* types = files.findChild<QComboBox*>(u"fileTypeCombo"_qs)) {
        types->showPopup();
        shots.fromScreen(files, u"importTypes"_qs, true);
        types->hidePopup();
    }
    files.close();

    // The folder browser of the export.
    QFileDialog browser(nullptr, exportFolderTitle, lists.path());
    DesktopPrompts::showInChinese(browser);
    browser.setFileMode(QFileDialog::Directory);
    browser.setOption(QFileDialog::ShowDirsOnly);
    browser.show();
    shots.fromScreen(browser, u"folderBrowser"_qs);
    browser.close();

    // The chooser with a long company name.
    QWidget owner;
    frmGetDB chooser(owner, CompanyRegistry(folder.path()));
    chooser.show();
    shots.fromScreen(chooser, u"chooserLongName"_qs);
    chooser.close();

    // The audit grid with long details.
    QList<AuditRow> rows;
    for (int i = 0; i < 12; ++i) {
        rows << AuditRow{QDateTime(QDate(2026, 12, 21), QTime(9, i)), u"clerk"_qs, AuditAction::EntryChanged,
                         u"2612210001"_qs, u"00001 王小明 金額"_qs, 36500 + i, 41000 + i};
    }
    frmAudit audit(rows);
    audit.show();
    shots.fromScreen(audit, u"auditGrid"_qs);
    audit.resize(audit.width() * 2 / 3, audit.height());
    shots.fromScreen(audit, u"auditGridNarrow"_qs);
    audit.close();

    // The disk dialog in history mode, a file chosen.
    frmSaveToDisk disk(folder.strConn(), folder.path(), Mode::History, QDate(2026, 11, 1), QDate(2026, 12, 31));
    disk.show();
    disk.lstCurrent->setCurrentRow(0);
    disk.lstCurrent_DblClick();
    shots.fromScreen(disk, u"diskHistoryMode"_qs);
    // Grown: the lists take what the dialog grows by.
    disk.resize(disk.width() * 3 / 2, disk.height() * 3 / 2);
    shots.fromScreen(disk, u"diskGrown"_qs);
    disk.close();

    // The settings dialog with the shown company's resend days.
    frmConfig settings(folder.path(), 0);
    settings.show();
    shots.fromScreen(settings, u"settingsResendDays"_qs);
    settings.close();
    return 0;
}
