#include "db/Connection.h"
#include "db/Sql.h"
#include "settings/Backups.h"
#include "settings/backupTexts.h"
#include "settings/frmBackups.h"
#include "settings/frmConfig.h"
#include "shell/frmMain.h"

#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TestProgramFolder.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class tst_frmMainBackups : public QObject {
    Q_OBJECT

private slots:
    // The window's own connection is closed for the restore and opened again
    // on the restored file, which it then reads.
    void settingsDialogRestoresWithTheCompanyClosedAndReopened()
    {
        TestProgramFolder folder;
        folder.addEmployee(u"E1"_qs, u"王小明"_qs, u"1234567893"_qs);
        const QString backup = Backups(folder.path()).make(BackupInfo::Kind::Manual);
        ScriptedPrompts prompts;
        frmMain w{folder.path()};
        startMainWindow(w);
        folder.exec(u"DELETE FROM employee"_qs);

        prompts.dialogHandlers << [](QDialog& dialog) {
            QTest::mouseClick(static_cast<frmConfig&>(dialog).cmdRestore, Qt::LeftButton);
        };
        prompts.dialogHandlers << [](QDialog& dialog) {
            QCOMPARE(static_cast<frmBackups&>(dialog).lstBackups->count(), 1);
            dialog.accept();
        };
        prompts.askAnswers << true;
        w.ShowSettings();

        const QStringList shown = prompts.texts();
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.at(0).startsWith(BackupTexts::confirmRestore.left(5)));
        QVERIFY(shown.at(1).startsWith(BackupTexts::restored.left(4)));
        w.tbr_ButtonClick(u"employee"_qs);
        QCOMPARE(w.DataGrid1->model()->rowCount(), 1);
        QCOMPARE(Backups(folder.path()).list().size(), 2);  // the state before it kept
        QVERIFY(Backups(folder.path()).list().constLast().path == backup);
    }

    void restoreWithoutBackupsSaysSo()
    {
        TestProgramFolder folder;
        ScriptedPrompts prompts;
        frmConfig dialog(folder.path(), 0);
        QTest::mouseClick(dialog.cmdRestore, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{BackupTexts::noBackups});
        QVERIFY(!dialog.restoreFrom());
    }
};

QTEST_MAIN(tst_frmMainBackups)
#include "tst_frmMainBackups.moc"
