// The test server's password is in libpq's password file and nowhere else:
// not in the registry, the run log or any file of the program folder, not
// in anything the batch tool prints and not in any message the window
// shows, also when the connection fails.
#include "CliRunner.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "folder/ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "settings/frmConfig.h"
#include "shell/frmGetDB.h"
#include "shell/frmMain.h"
#include "StartedMainWindow.h"
#include "TestServer.h"

#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The password of the test server's login, from its password file
// (host:port:database:user:password).
QString testServerPassword()
{
    const QString line = QString::fromUtf8(fileBytes(qEnvironmentVariable("PGPASSFILE"))).trimmed();
    return line.section(u':', 4);
}

// Everything the desktop program showed and wrote while the steps ran on a
// folder.
QStringList windowRun(const QString& folder, const std::function<void(ScriptedPrompts&)>& script)
{
    ScriptedPrompts prompts;
    script(prompts);
    {
        frmMain main(folder);
        startMainWindow(main);
        if (prompts.shown.isEmpty()) {  // started
            main.tbr_ButtonClick(QStringLiteral("employee"));
            main.ShowSettings();
        }
        main.close();
    }
    QStringList shown;
    for (const auto& box : prompts.shown)
        shown << box.title + u'\n' + box.text;
    return shown;
}

} // namespace

class tst_PasswordNeverShown : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (TestServer::service().isEmpty())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
    }

    void noWhereInFolderOutputOrMessages()
    {
        const QString password = testServerPassword();
        QVERIFY2(password.size() >= 16, "the test server's password file holds no password");

        TestDatabase office;
        QTemporaryDir folder;
        QStringList seen;
        const auto cli = [&](const QStringList& args) {
            const CliResult result = runCli(folder.path(), args);
            seen << result.out << result.err;
            return result.exitCode;
        };
        QCOMPARE(cli({"init", "--server", office.service()}), 0);
        for (const QStringList& args : QList<QStringList>{
                 {"add-company", "--name", "乙"},
                 {"set-company", "1", "--tel", "02-1"},
                 {"companies"},
                 {"company", "1"},
                 {"--company", "1", "add-employee", "E1", "甲", "1234567893"},
                 {"--company", "1", "new-file", "十月", "薪資"},
                 {"--company", "1", "files"},
                 {"--company", "1", "employees"}})
            QCOMPARE(cli(args), 0);
        // Rights and releases: given, listed, used, taken back and refused.
        const QList<QStringList> rightsAndReleases{
            {"--company", "1", "release-required", "on"},
            {"grant", "ravarivo", "1", "releaser"},
            {"rights"},
            {"--company", "1", "release", "0000000000"},
            {"--company", "1", "files"},
            {"revoke", "ravarivo", "1", "releaser"},
            {"grant", "nobody", "1", "clerk"},
            // A company's roles made, granted and dropped through the
            // office's functions; a company option.
            {"add-company", "--name", "丙"},
            {"grant", "ravarivo", "2", "clerk"},
            {"remove-company", "2"},
            {"--company", "1", "resend-days", "14"},
            {"--company", "1", "disk-file", "--current", "0000000000", "--out", folder.filePath("salary")}};
        QList<int> codes;
        for (const QStringList& args : rightsAndReleases)
            codes << cli(args);
        QCOMPARE(codes, (QList<int>{0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1}));
        // Refused or failing: a company that is not there, a company whose
        // schema has gone, a service that is not there.
        QCOMPARE(cli({"--company", "5", "files"}), 1);
        {
            Connection server(ConnectionString::forServer(office.service()));
            Sql::exec(server.db(), "UPDATE public.company_list SET cl_schema = 'gone' WHERE cl_index = 1");
        }
        QCOMPARE(cli({"--company", "1", "files"}), 3);
        QCOMPARE(cli({"init", "--server", "nosuchservice"}), 1);

        // The window: a start-up choosing the second company (whose schema
        // is gone), then the first with the employees and the settings.
        seen << windowRun(folder.path(), [&](ScriptedPrompts& prompts) { prompts.dialogHandlers << choosingCompany(1); });
        seen << windowRun(folder.path(), [&](ScriptedPrompts& prompts) {
            prompts.dialogHandlers << choosingCompany(0) << [](QDialog& dialog) {
                QTest::mouseClick(dynamic_cast<frmConfig&>(dialog).cmdOK, Qt::LeftButton);
            };
        });

        // Logins that fail: the server stopped (nobody at its socket), a
        // wrong password, a user the server does not know.
        QTemporaryDir elsewhere;
        QFile wrong(elsewhere.filePath("pgpass"));
        QVERIFY(wrong.open(QIODevice::WriteOnly) && wrong.write("*:*:*:*:not-the-password\n") > 0);
        wrong.close();
        wrong.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QStringList failing{
            office.variant("stopped", {"host=" + elsewhere.path()}),
            office.variant("wrongpassword", {"passfile=" + wrong.fileName()}),
            office.variant("stranger", {"user=stranger"}),
        };
        for (const QString& service : failing) {
            QFile::remove(folder.filePath("ravarivo.ini"));
            CompanyRegistry(folder.path()).write("var", "server", service);
            QCOMPARE(cli({"companies"}), 3);  // the server cannot be reached as asked
            const QStringList shown = windowRun(folder.path(), [](ScriptedPrompts&) {});
            QCOMPARE(shown.size(), 1);
            seen << shown;
        }
        QVERIFY2(seen.join(u'\n').contains("password authentication failed"), qPrintable(seen.join(u'\n')));

        // Every file the runs left in the folder: registry, run log, template.
        QDirIterator files(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int fileCount = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            QVERIFY2(!fileBytes(path).contains(password.toUtf8()), qPrintable(path));
            ++fileCount;
        }
        QVERIFY(fileCount >= 3);
        QVERIFY(!seen.isEmpty());
        for (const QString& text : std::as_const(seen))
            QVERIFY2(!text.contains(password), qPrintable(text));
        // The check can see the password where it is.
        QVERIFY(fileBytes(qEnvironmentVariable("PGPASSFILE")).contains(password.toUtf8()));
    }
};

QTEST_MAIN(tst_PasswordNeverShown)
#include "tst_PasswordNeverShown.moc"
