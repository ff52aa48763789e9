/*
 * Drives backup and restore through the settings dialog and the main window, on a program folder
 * built for each test. Where a click opens further dialogs, their handlers and answers are queued
 * in ScriptedPrompts beforehand. Results are read from the texts the prompts recorded, from the
 * backups that a newly made Backups object lists, and from the employee rows in the company
 * database or in a backup copy. Manual backups come from the settings dialog, automatic ones from
 * changes that replace or delete the employees.
 */
#include "db/Connection.h"
#include "employees/EmployeeView.h"
#include "MainWindowGrids.h"
#include "db/ConnectionString.h"
#include "employees/texts.h"
#include "db/Sql.h"
#include "settings/Backups.h"
#include "settings/backupTexts.h"
#include "settings/frmBackups.h"
#include "settings/frmConfig.h"
#include "shell/frmMain.h"
#include "transfers/frmDelete.h"

#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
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
        // The employee goes after the backup is made and while the window is open, so the one row
        // counted at the end can come only from the restored file.
        folder.exec(u"DELETE FROM employee"_qs);

        prompts.dialogHandlers << [](QDialog& dialog) {
            QTest::mouseClick(static_cast<frmConfig&>(dialog).cmdRestore, Qt::LeftButton);
        };
        // Handlers are queued in the order the dialogs open: the settings dialog first, then the
        // list of backups its restore button leads to. The single entry there is the manual backup
        // made above.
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
        QCOMPARE(dataGrid(w)->model()->rowCount(), 1);
        QCOMPARE(Backups(folder.path()).list().size(), 2);  // the state before it kept
        // The backup the restore made of the emptied company is listed ahead of the manual one, so
        // the older of the two is last.
        QVERIFY(Backups(folder.path()).list().constLast().path == backup);
    }

    void settingsDialogMakesABackup()
    {
        TestProgramFolder folder;
        ScriptedPrompts prompts;
        frmConfig dialog(folder.path(), 0);
        QTest::mouseClick(dialog.cmdBackup, Qt::LeftButton);
        const QList<BackupInfo> backups = Backups(folder.path()).list();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups.constFirst().kind, BackupInfo::Kind::Manual);
        QCOMPARE(prompts.texts(), QStringList{BackupTexts::made.arg(QDir::toNativeSeparators(backups.constFirst().path))});
    }

    // The window's list replacement and deletion of every employee are
    // backed up first, as the batch tool's are.
    void replacingOrDeletingTheEmployeesIsBackedUpFirst_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("import") << true;
        QTest::newRow("delete all") << false;
    }
    void replacingOrDeletingTheEmployeesIsBackedUpFirst()
    {
        QFETCH(bool, import);
        TestProgramFolder folder;
        folder.addEmployee(u"E1"_qs, u"王小明"_qs, u"1234567893"_qs);
        ScriptedPrompts prompts;
        frmMain w{folder.path()};
        startMainWindow(w);
        w.tbr_ButtonClick(u"employee"_qs);
        QTemporaryDir lists;
        if (import) {
            const QString list = QDir(lists.path()).filePath(u"list.txt"_qs);
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The list names E7 and not E1, so E1 can be gone afterwards only if the import
            // replaced the employees instead of adding to them.
            file.write(u"\uFEFFE7\t張三\t1234567893\r\n"_qs.toUtf8());
            file.close();
            prompts.openFileAnswers << list;
            prompts.openFileFilterAnswers << EmployeeTexts::filterUtf8Text;
            QTest::mouseClick(w.employeeView().cmdImport, Qt::LeftButton);
        } else {
            prompts.dialogHandlers << [](QDialog& dialog) {
                static_cast<frmDelete&>(dialog).Option2->setChecked(true);
                QTest::mouseClick(static_cast<frmDelete&>(dialog).cmdOK, Qt::LeftButton);
            };
            w.tbr_ButtonClick(u"delete"_qs);
        }
        Connection company(folder.strConn());
        QCOMPARE(Sql::scalar(company.db(), u"SELECT count(*) FROM employee WHERE em_id = 'E1'"_qs).toInt(), 0);
        const QList<BackupInfo> backups = Backups(folder.path()).list();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(backups.constFirst().kind, BackupInfo::Kind::Automatic);
        Connection copy(ConnectionString::build(backups.constFirst().path, u"ravarivo0.mdb"_qs));
        // E1 in the copy shows when it was taken: a backup made after the import would hold E7,
        // and one made after the deletion no employee at all.
        QCOMPARE(Sql::scalar(copy.db(), u"SELECT em_id FROM employee"_qs).toString(), u"E1"_qs);
    }

    void restoreWithoutBackupsSaysSo()
    {
        TestProgramFolder folder;
        ScriptedPrompts prompts;
        frmConfig dialog(folder.path(), 0);
        QTest::mouseClick(dialog.cmdRestore, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{BackupTexts::noBackups});
        // No dialog handler is queued because no list of backups is expected. The message is the
        // only prompt, and restoreFrom stays empty, so a caller has nothing to restore.
        QVERIFY(!dialog.restoreFrom());
    }
};

QTEST_MAIN(tst_frmMainBackups)
#include "tst_frmMainBackups.moc"
