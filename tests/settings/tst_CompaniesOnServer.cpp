// Adding, removing and changing companies of a folder whose companies live
// on an office's server: each one server transaction, the later companies
// moving one number down while their schemas stay, so a clerk who has one
// open goes on working in his own.
#include "CliRunner.h"
#include "MainWindowGrids.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "FailureOf.h"
#include "folder/ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "settings/CompanySettings.h"
#include "settings/frmConfig.h"
#include "settings/texts.h"
#include "shell/frmGetDB.h"
#include "shell/frmMain.h"
#include "StartedMainWindow.h"
#include "TestServer.h"

#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A program folder on its own office's server, each company with one
// employee named after it.
struct ServerFolder {
    explicit ServerFolder(const QStringList& names)
    {
        ProgramFolder::init(path(), names.first(), office.service());
        for (int i = 1; i < names.size(); ++i)
            CompanySettings(path()).add(CompanyDetails{names.at(i), {}, {}, {}});
        for (int i = 0; i < names.size(); ++i)
            addEmployee(strConn(i), names.at(i));
    }
    QString path() const { return dir.path(); }
    QString strConn(int index) const { return CompanyRegistry(path()).strConn(CompanyRegistry::databaseFileName(index)); }
    static void addEmployee(const QString& strConn, const QString& name)
    {
        Connection company(strConn);
        Sql::exec(company.db(), "INSERT INTO employee VALUES (?, ?, '0000000000')",
                  {QString::number(qHash(name)), name});
    }
    static QStringList employees(const QString& strConn)
    {
        Connection company(strConn);
        QSqlQuery rows = Sql::exec(company.db(), "SELECT em_name FROM employee ORDER BY em_name");
        QStringList names;
        while (rows.next())
            names << rows.value(0).toString();
        return names;
    }
    // Every company as the batch tool lists it, with each one's employees.
    QStringList listing() const
    {
        QStringList lines = runCli(path(), {"companies"}).out.split(u'\n', Qt::SkipEmptyParts);
        for (int i = 0; i < lines.size(); ++i)
            lines[i] += u'\t' + employees(strConn(i)).join(u',');
        return lines;
    }
    QStringList schemas() const
    {
        Connection server(ConnectionString::forServer(office.service()));
        QSqlQuery rows = Sql::exec(server.db(), "SELECT nspname FROM pg_namespace WHERE nspname LIKE 'company%' "
                                                "OR nspname LIKE 'ravarivo%' ORDER BY nspname");
        QStringList names;
        while (rows.next())
            names << rows.value(0).toString();
        return names;
    }
    void execOnServer(const QString& statement) const
    {
        Connection server(ConnectionString::forServer(office.service()));
        Sql::exec(server.db(), statement);
    }

    TestDatabase office;
    QTemporaryDir dir;
};

} // namespace

class tst_CompaniesOnServer : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (TestServer::service().isEmpty())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
    }

    void removalShiftsTheNumbersAndAnOpenCompanyStaysItsOwn()
    {
        ServerFolder folder({"甲", "乙", "丙", "丁"});
        // Another clerk has 丙 open.
        const QString clerksStrConn = folder.strConn(2);
        Connection clerk(clerksStrConn);
        const QString removedSchema = ConnectionString::parse(folder.strConn(1)).database;

        const CliResult removed = runCli(folder.path(), {"remove-company", "1"});
        QCOMPARE(removed.err, QString());
        QCOMPARE(removed.exitCode, 0);
        QCOMPARE(folder.listing(), (QStringList{"0\t甲\t甲", "1\t丙\t丙", "2\t丁\t丁"}));
        QVERIFY(!folder.schemas().contains(removedSchema));
        QCOMPARE(folder.strConn(1), clerksStrConn);

        // The clerk's writes land in 丙, now number 1, not in what is now
        // number 2.
        Sql::exec(clerk.db(), "INSERT INTO employee VALUES ('X1', '丙的新人', '0000000000')");
        QCOMPARE(ServerFolder::employees(folder.strConn(1)), (QStringList{"丙", "丙的新人"}));
        QCOMPARE(ServerFolder::employees(folder.strConn(2)), QStringList{"丁"});

        // A company a clerk has open cannot be removed from under him.
        const CliResult inUse = runCli(folder.path(), {"remove-company", "1"});
        QCOMPARE(inUse.exitCode, 1);
        QCOMPARE(inUse.err.trimmed(), SettingsTexts::cannotRemoveOpen);
        QCOMPARE(folder.listing().size(), 3);

        // A new company never gets the schema of a removed one.
        const QStringList before = folder.schemas();
        QCOMPARE(runCli(folder.path(), {"add-company", "--name", "戊"}).out, QStringLiteral("3\n"));
        QCOMPARE(folder.schemas().size(), before.size() + 1);
        QVERIFY(ConnectionString::parse(folder.strConn(3)).database != removedSchema);
        QCOMPARE(ServerFolder::employees(folder.strConn(3)), QStringList());

        // The last one stays.
        ServerFolder alone({"獨家"});
        const CliResult last = runCli(alone.path(), {"remove-company", "0"});
        QCOMPARE(last.exitCode, 1);
        QCOMPARE(last.err.trimmed(), SettingsTexts::cannotRemove);
    }

    void setCompanyAndDetailsThroughTheSameCalls()
    {
        ServerFolder folder({"甲", "乙"});
        QCOMPARE(runCli(folder.path(), {"set-company", "1", "--addr", "台中市\\n西區", "--tel", "04-1"}).exitCode, 0);
        QCOMPARE(runCli(folder.path(), {"company", "1"}).out,
                 QStringLiteral("name\t乙\naddr\t台中市\\n西區\ntel\t04-1\nmemo\t\n"));
        QCOMPARE(CompanySettings(folder.path()).details(1), (CompanyDetails{"乙", "台中市\n西區", "04-1", ""}));
        // The company's own record holds who changed what.
        Connection company(folder.strConn(1));
        QCOMPARE(Sql::scalar(company.db(), "SELECT au_detail FROM audit WHERE au_action = 'settings-changed'")
                     .toString(),
                 QStringLiteral("addr,tel"));
    }

    // A change for a number that another clerk's removal has since given to
    // another company is refused, not written over that company.
    void aStaleListIsRefused()
    {
        ServerFolder folder({"甲", "乙", "丙"});
        CompanySettings dialogs(folder.path());
        QCOMPARE(dialogs.all().size(), 3);
        CompanySettings(folder.path()).remove(1);

        for (const auto& change : QList<std::function<void()>>{
                 [&] { dialogs.setDetails(1, {"乙改名", {}, {}, {}}); }, [&] { dialogs.remove(1); }})
            QCOMPARE(failureOf(change), SettingsTexts::listChanged);
        QCOMPARE(folder.listing(), (QStringList{"0\t甲\t甲", "1\t丙\t丙"}));
        // Listed again, it addresses the companies as they now are.
        QCOMPARE(dialogs.all().at(1).name, QStringLiteral("丙"));
        dialogs.setDetails(1, {"丙改名", {}, {}, {}});
        QCOMPARE(CompanySettings(folder.path()).details(1).name, QStringLiteral("丙改名"));
    }

    void aFailureHalfWayLeavesEverything_data()
    {
        QTest::addColumn<QString>("failingOn");
        QTest::addColumn<QStringList>("command");
        QTest::newRow("add: the row") << "INSERT" << QStringList{"add-company", "--name", "丁"};
        QTest::newRow("remove: the shift") << "UPDATE" << QStringList{"remove-company", "0"};
        QTest::newRow("set: the row") << "UPDATE" << QStringList{"set-company", "1", "--name", "新"};
    }

    void aFailureHalfWayLeavesEverything()
    {
        QFETCH(QString, failingOn);
        QFETCH(QStringList, command);
        ServerFolder folder({"甲", "乙", "丙"});
        const QStringList listing = folder.listing();
        const QStringList schemas = folder.schemas();
        folder.execOnServer("CREATE FUNCTION public.refuse() RETURNS trigger LANGUAGE plpgsql AS "
                            "$$ BEGIN RAISE EXCEPTION 'injected failure'; END $$");
        folder.execOnServer(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON public.company_list "
                                           "FOR EACH STATEMENT EXECUTE FUNCTION public.refuse()")
                                .arg(failingOn));

        const CliResult failed = runCli(folder.path(), command);
        QCOMPARE(failed.exitCode, 3);
        QVERIFY2(failed.err.contains("injected failure"), qPrintable(failed.err));
        QCOMPARE(folder.schemas(), schemas);
        QCOMPARE(folder.listing(), listing);
    }

    // Clerks adding at the same moment each get a number and a schema of
    // their own.
    void concurrentAddsAreSerialized()
    {
        ServerFolder folder({"甲"});
        QList<QProcess*> clerks;
        for (int i = 0; i < 6; ++i) {
            auto* clerk = new QProcess(this);
            clerk->start(qEnvironmentVariable("RAVARIVO_CLI"),
                         {"--folder", folder.path(), "add-company", "--name", QStringLiteral("分店%1").arg(i)});
            clerks << clerk;
        }
        QSet<QString> indexes;
        for (QProcess* clerk : clerks) {
            QVERIFY(clerk->waitForFinished(60000));
            QCOMPARE(clerk->exitCode(), 0);
            indexes << QString::fromUtf8(clerk->readAllStandardOutput()).trimmed();
            delete clerk;
        }
        QCOMPARE(indexes, (QSet<QString>{"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(folder.schemas().size(), 7);
        QCOMPARE(runCli(folder.path(), {"companies"}).out.count(u'\n'), 7);
    }

    // Another clerk adds a company while the dialog is open: an add in the
    // dialog shows that one too and selects its own.
    void anAddAfterAnotherClerksShowsBoth()
    {
        ServerFolder folder({"甲", "乙"});
        ScriptedPrompts prompts;
        prompts.askAnswers = {true};
        frmConfig dialog(folder.path(), std::nullopt);
        dialog.show();
        QCOMPARE(runCli(folder.path(), {"add-company", "--name", "丙"}).exitCode, 0);

        QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
        QStringList captions;
        for (int i = 0; i < dialog.TS1->count(); ++i)
            captions << dialog.TS1->tabText(i);
        QCOMPARE(captions, (QStringList{"甲", "乙", "丙", ""}));
        QCOMPARE(dialog.TS1->currentIndex(), 3);
        QCOMPARE(dialog.currTab, 4);
        dialog.txtcpname->setText("丁");
        QCOMPARE(dialog.TS1->tabText(3), QStringLiteral("丁"));
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        QCOMPARE(runCli(folder.path(), {"companies"}).out, QStringLiteral("0\t甲\n1\t乙\n2\t丙\n3\t丁\n"));
    }

    // A server that stops answering while the dialog is open: the clerk is
    // told, the shown company stays shown, and the window's settings
    // command tells the same.
    void aServerThatStopsAnsweringIsTold()
    {
        ServerFolder folder({"甲", "乙"});
        // The folder's service, then the same name leading nowhere: the store
        // a window chose when it opened stops answering.
        CompanyRegistry(folder.path()).write("var", "server", folder.office.variant("answering", {}));
        frmConfig dialog(folder.path(), std::nullopt);
        dialog.show();
        QTemporaryDir nowhere;
        folder.office.variant("answering", {"host=" + nowhere.path()});
        ScriptedPrompts prompts;
        QTest::mouseClick(dialog.TS1, Qt::LeftButton, {}, dialog.TS1->tabRect(1).center());
        QCOMPARE(prompts.shown.size(), 1);
        QVERIFY2(prompts.shown.at(0).text.contains(nowhere.path()), qPrintable(prompts.shown.at(0).text));
        QCOMPARE(dialog.TS1->currentIndex(), 0);
        QCOMPARE(dialog.txtcpname->text(), QStringLiteral("甲"));

        frmMain main(folder.path());
        main.ShowSettings();
        QCOMPARE(prompts.shown.size(), 2);
        QCOMPARE(prompts.shown.at(1).text, prompts.shown.at(0).text);
    }

    // The settings dialog on a server folder: a removal before the main
    // window's company moves the window with it, on the same schema, also
    // when another clerk's removal had moved it already.
    void theDialogRemovesAndTheWindowFollowsItsCompany()
    {
        ServerFolder folder({"甲", "乙", "丙", "丁"});
        ScriptedPrompts prompts;
        prompts.askAnswers = {true, true};
        prompts.dialogHandlers << choosingCompany(2);
        prompts.dialogHandlers << [](QDialog& shownDialog) {
            auto& dialog = dynamic_cast<frmConfig&>(shownDialog);
            QTest::mouseClick(dialog.cmdDel, Qt::LeftButton);  // the first company
            QTest::mouseClick(dialog.cmdAdd, Qt::LeftButton);
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        };
        frmMain main(folder.path());
        startMainWindow(main);
        const QString opened = main.strConn();
        QCOMPARE(opened, folder.strConn(2));
        QCOMPARE(runCli(folder.path(), {"remove-company", "0"}).exitCode, 0);  // another clerk

        main.ShowSettings();

        QCOMPARE(prompts.texts(), (QStringList{SettingsTexts::confirmRemove, SettingsTexts::confirmAdd}));
        QCOMPARE(folder.listing(), (QStringList{"0\t丙\t丙", "1\t丁\t丁", "2\t\t"}));
        QCOMPARE(main.DBName(), CompanyRegistry::databaseFileName(0));
        QCOMPARE(main.strConn(), opened);
        main.tbr_ButtonClick(QStringLiteral("employee"));
        QCOMPARE(dataGrid(main)->model()->rowCount(), 1);
        QCOMPARE(dataGrid(main)->model()->index(0, 1).data().toString(), QStringLiteral("丙"));
    }
};

QTEST_MAIN(tst_CompaniesOnServer)
#include "tst_CompaniesOnServer.moc"
