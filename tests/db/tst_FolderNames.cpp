// Program folders named with whatever the file system allows: the batch
// tool and the window open the company inside them, and nothing outside.
#include "CliRunner.h"
#include "MainWindowGrids.h"
#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"
#include "db/ConnectionString.h"

#include <QDir>
#include <QTableView>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every file under root but those inside skip, with its size.
QStringList filesOutside(const QString& root, const QString& skip)
{
    // Directories give no line of their own; the files in them do, since the iterator descends
    // into subdirectories and includes hidden entries.
    QStringList files;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString path = info.absoluteFilePath();
        // The slash keeps siblings that merely begin with the same name: with skip /p/a, the file
        // /p/a/f is left out but /p/ab/f is listed.
        if (path == skip || path.startsWith(skip + u'/') || info.isDir())
            continue;
        files << path + u' ' + QString::number(info.size());
    }
    // The iterator promises no order, and two listings are compared as whole lists later.
    files.sort();
    return files;
}

} // namespace

// Tests the names in two stages: first the connection string alone, built and parsed back, then
// real folders driven through the batch tool and the main window.
class tst_FolderNames : public QObject {
    Q_OBJECT

private slots:
    void connectionStringKeepsItsFields_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("password");
        QTest::newRow("ordinary") << "/opt/pay" << "";
        // Written without quoting, the semicolon would end the folder's field and start a second
        // DBQ.
        QTest::newRow("another DBQ") << "/x;DBQ=/other" << "";
        // Braces are the quoting signs of such strings and a doubled closing brace is their
        // escape, so the name contains the very signs that protect it.
        QTest::newRow("braces") << "/a{b}}c" << "";
        QTest::newRow("blank at the end") << "/pay " << "";
        QTest::newRow("password with fields") << "/opt/pay" << "p;UID=x;DBQ=/y}";
    }

    void connectionStringKeepsItsFields()
    {
        QFETCH(QString, folder);
        QFETCH(QString, password);
        const ConnectionString parsed = ConnectionString::parse(ConnectionString::build(folder, "ravarivo0.mdb", "sa", password));
        QCOMPARE(parsed.driver, "QSQLITE");
        QCOMPARE(parsed.database, folder + "/ravarivo0.mdb");
        QCOMPARE(parsed.user, "sa");
        QCOMPARE(parsed.password, password);
    }

    void everyFolderNameOpensItsOwnCompany_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("decoy");  // a folder the name could be misread as
        QTest::newRow("#") << "hash#x" << "hash";
        // Read as a URI, a path ends at # or ?, and %41 stands for the letter A. Each decoy is the
        // folder such a reading would reach.
        QTest::newRow("?") << "what?mode=rwc" << "what";
        QTest::newRow("%41") << "pct%41" << "pctA";
        QTest::newRow(";DBQ=") << "x;DBQ=DECOY/decoy" << "decoy";
        QTest::newRow("blanks") << " two  blanks " << "two  blanks";
        QTest::newRow("Chinese") << "薪資 資料" << "";
        QTest::newRow("braces") << "a{b}c" << "";
    }

    void everyFolderNameOpensItsOwnCompany()
    {
        QFETCH(QString, name);
        QFETCH(QString, decoy);
        QTemporaryDir parent;
        // Only the ;DBQ= row contains DECOY. The inserted path brings slashes with it, so that
        // name becomes several nested folders, which mkpath creates below.
        name.replace("DECOY", parent.path());  // a second DBQ naming the decoy's folder
        const QString folder = parent.path() + u'/' + name;
        QVERIFY(QDir().mkpath(folder));
        if (!decoy.isEmpty()) {
            const QString other = parent.path() + u'/' + decoy;
            // The decoy is a working company with its own employee. A misread name would thus open
            // without any error and give itself away by showing D01.
            QCOMPARE(runCli(other, {"init"}).exitCode, 0);
            QCOMPARE(runCli(other, {"add-employee", "D01", "誘餌", "1234567893"}).exitCode, 0);
        }
        // Taken once the decoy is complete and before the tested folder is set up, so any later
        // difference comes from work on that folder.
        const QStringList before = filesOutside(parent.path(), folder);

        const CliResult init = runCli(folder, {"init"});
        QCOMPARE(init.err, "");
        QCOMPARE(init.exitCode, 0);
        QCOMPARE(runCli(folder, {"add-employee", "E01", "甲", "0510100001"}).exitCode, 0);
        const CliResult employees = runCli(folder, {"employees"});
        QCOMPARE(employees.err, "");
        QCOMPARE(employees.out, "E01\t甲\t0510100001\n");

        // Created ahead of the window so that prompts raised while it starts are recorded too.
        ScriptedPrompts prompts;
        frmMain w(folder);
        startMainWindow(w);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(ConnectionString::parse(w.strConn()).database, folder + "/ravarivo0.mdb");
        w.tbr_ButtonClick(QStringLiteral("employee"));
        QCOMPARE(prompts.texts(), QStringList());
        // One row, E01, means that the window reads what the batch tool wrote and not the decoy's
        // D01.
        QCOMPARE(dataGrid(w)->model()->rowCount(), 1);
        QCOMPARE(dataGrid(w)->model()->index(0, 0).data().toString(), "E01");

        // Compared while the window is still open, so files that exist only during its connection
        // would show as well.
        QCOMPARE(filesOutside(parent.path(), folder), before);
    }
};

QTEST_MAIN(tst_FolderNames)
#include "tst_FolderNames.moc"
