// Who may do what on an office's server, with the server's own logins: two
// clerks and a releaser on two companies, each login in a program folder
// of its own as on its own machine.
#include "CliRunner.h"
#include "transfers/FileView.h"
#include "TestServer.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "db/rightsTexts.h"
#include "platform/Failure.h"
#include "folder/CompanyRegistry.h"
#include "folder/ProgramFolder.h"
#include "transfers/texts.h"
#include "transfers/frmFileAdd.h"
#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <QRandomGenerator>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kDate = u"2026-12-21"_s;

// Logins of the test server made for one test (the server's roles are the
// whole server's: each name is new), dropped when it ends, after the
// database that gave them rights.
class Logins {
public:
    QString add(const QString& who)
    {
        const QString login = who + u'_' + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString password = QString::number(QRandomGenerator::system()->generate64(), 36);
        Connection server(ConnectionString::forServer(TestServer::service()));
        // Test set-up only: the name and password are made here, not typed.
        Sql::exec(server.db(), u"CREATE ROLE %1 LOGIN PASSWORD '%2'"_s.arg(login, password));
        m_logins << login;
        m_passwords += u"*:*:*:%1:%2\n"_s.arg(login, password);
        QFile file(passFile());
        file.open(QIODevice::WriteOnly);
        file.write(m_passwords.toUtf8());
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return login;
    }
    QString passFile() const { return m_dir.filePath(u"pgpass"_s); }
    ~Logins()
    {
        Connection server(ConnectionString::forServer(TestServer::service()));
        for (const QString& login : std::as_const(m_logins))
            Sql::exec(server.db(), u"DROP ROLE IF EXISTS "_s + login);
    }

private:
    QTemporaryDir m_dir;
    QStringList m_logins;
    QString m_passwords;
};

// One login's machine: a program folder whose registry names a service of
// the office's database with that login.
struct Desk {
    QString login;
    QString service;
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    CliResult cli(const QStringList& args) const { return runCli(folder(), QStringList{u"--date"_s, kDate} + args); }
    // A statement of the login's own, straight to the server.
    QString sqlError(const QString& statement) const
    {
        Connection company(ConnectionString::forServer(service));
        try {
            Sql::exec(company.db(), statement);
        } catch (const Failure& failure) {
            return failure.message();
        }
        return QString();
    }
};

QString firstLine(const QString& text)
{
    return text.section(u'\n', 0, 0);
}

// An office with companies A and B, an admin (the test server's own login)
// and three logins: the first clerk has A, the other clerk A and B and
// the releaser's duty in A, the releaser A.
struct Office {
    Office()
    {
        ProgramFolder::init(admin(), u"甲公司"_s, office.service());
        runCli(admin(), {u"add-company"_s, u"--name"_s, u"乙公司"_s});
        clerk = desk(u"clerk"_s);
        other = desk(u"other"_s);
        releaser = desk(u"releaser"_s);
        for (const QStringList& grant : QList<QStringList>{{clerk->login, u"0"_s, u"clerk"_s},
                                                           {other->login, u"0"_s, u"clerk"_s},
                                                           {other->login, u"0"_s, u"releaser"_s},
                                                           {other->login, u"1"_s, u"clerk"_s},
                                                           {releaser->login, u"0"_s, u"releaser"_s}}) {
            const CliResult granted = runCli(admin(), QStringList{u"grant"_s} + grant);
            if (granted.exitCode != 0)
                qFatal("grant: %s", qPrintable(granted.err));
        }
    }
    std::unique_ptr<Desk> desk(const QString& who)
    {
        auto made = std::make_unique<Desk>();
        made->login = logins.add(who);
        made->service = office.variant(who, {u"user="_s + made->login, u"passfile="_s + logins.passFile()});
        CompanyRegistry(made->folder()).write(u"var"_s, u"server"_s, made->service);
        return made;
    }
    QString admin() const { return adminDir.path(); }
    // A run of the first clerk's: one entry.
    QString preparedRun() const
    {
        clerk->cli({u"add-employee"_s, u"A001"_s, u"王小明"_s, u"1234567893"_s});
        const QString fileno = clerk->cli({u"new-file"_s, u"十二月薪資"_s, u"十二月"_s}).out.trimmed();
        clerk->cli({u"add-entry"_s, fileno, u"A001"_s, u"36500"_s, u"十二月"_s});
        return fileno;
    }

    Logins logins;  // dropped after the database
    TestDatabase office;
    QTemporaryDir adminDir;
    std::unique_ptr<Desk> clerk, other, releaser;
};

// The main window of a desk with the run open in file mode.
struct DeskWindow {
    DeskWindow(const Desk& desk, const QString& fileno) : window(desk.folder())
    {
        // One company each: no chooser at the start.
        prompts.dialogHandlers << [fileno](QDialog& dialog) {
            auto& files = dynamic_cast<frmFileAdd&>(dialog);
            for (int i = 0; i < files.lstCurrKey->count(); ++i) {
                if (files.lstCurrKey->item(i)->text() == fileno)
                    files.lstCurr->setCurrentRow(i);
            }
            QTest::mouseClick(files.cmdLoad, Qt::LeftButton);
        };
        startMainWindow(window);
        window.tbr_ButtonClick(u"file"_s);
    }
    // Saved as NAME.png into the folder RAVARIVO_SHOTS names, as the screen
    // shows it (under a window manager, with its title bar).
    void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("RAVARIVO_SHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(400);
        const QRect frame = window.frameGeometry();
        QGuiApplication::primaryScreen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QDir(folder).filePath(name + u".png"_s));
    }
    ScriptedPrompts prompts;
    frmMain window;
};

} // namespace

class tst_RightsOnServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (TestServer::service().isEmpty())
            QSKIP("no test server: run through scripts/with-test-server.sh (scripts/test.sh does)");
    }

    void clerksAndAReleaserEachDoOnlyTheirOwn()
    {
        Office office;
        const QString admin = office.admin();
        const Desk* clerk = office.clerk.get();
        const Desk* other = office.other.get();
        const Desk* releaser = office.releaser.get();
        // Releases are on by default on a server.
        QCOMPARE(runCli(admin, {u"release-required"_s}).out, u"on\n"_s);
        QCOMPARE(runCli(admin, {u"rights"_s}).out.count(u'\n'), 5);

        // Company B is nowhere for the first clerk: not listed, refused by
        // number, and its schema closed to his own statements.
        QCOMPARE(clerk->cli({u"companies"_s}).out, u"0\t甲公司\n"_s);
        QCOMPARE(other->cli({u"companies"_s}).out, u"0\t甲公司\n1\t乙公司\n"_s);
        const CliResult named = clerk->cli({u"--company"_s, u"1"_s, u"files"_s});
        QCOMPARE(named.exitCode, 1);
        QCOMPARE(firstLine(named.err), RightsTexts::noRightToCompany.arg(clerk->login, u"1"_s));
        QVERIFY(clerk->sqlError(u"SELECT * FROM company1.employee"_s).contains(u"permission denied"_s));
        QVERIFY(clerk->sqlError(u"SELECT count(*) FROM public.company_list WHERE cl_schema = 'company1'"_s).isEmpty());
        // Nor may a clerk give himself rights, or change the companies.
        QCOMPARE(clerk->cli({u"grant"_s, clerk->login, u"1"_s, u"clerk"_s}).exitCode, 1);
        QCOMPARE(firstLine(clerk->cli({u"set-company"_s, u"0"_s, u"--name"_s, u"X"_s}).err),
                 RightsTexts::notAdmin.arg(clerk->login));

        const QString fileno = office.preparedRun();
        QCOMPARE(clerk->cli({u"entries"_s, fileno}).out.count(u'\n'), 3);  // the entry, then its figures
        const QStringList bankFile{u"disk-file"_s, u"--current"_s, fileno, u"--out"_s};

        // Before the release no bank file; a clerk cannot release it, nor
        // the releaser who changed it last himself.
        const auto refusedBankFile = [&](const Desk& who) {
            const CliResult written = who.cli(bankFile + QStringList{who.folder() + u"/salary"_s});
            return written.exitCode == 1 && firstLine(written.err) == TransferTexts::releaseMissing.arg(fileno)
                && !QFileInfo::exists(who.folder() + u"/salary"_s);
        };
        QVERIFY(refusedBankFile(*clerk));
        QCOMPARE(firstLine(clerk->cli({u"release"_s, fileno}).err), RightsTexts::notReleaser.arg(clerk->login));
        QCOMPARE(other->cli({u"set-entry"_s, fileno, u"00001"_s, u"--memo"_s, u"年終"_s}).exitCode, 0);
        QCOMPARE(firstLine(other->cli({u"release"_s, fileno}).err),
                 TransferTexts::releaseByPreparer.arg(fileno, other->login));
        QVERIFY(clerk->cli({u"files"_s}).out.endsWith(u'\t' + TransferTexts::releasePending + u'\n'));

        // The releaser's release lets it through; a change after it voids it.
        const CliResult released = releaser->cli({u"release"_s, fileno});
        QVERIFY2(released.exitCode == 0, qPrintable(released.err));
        QVERIFY(released.out.startsWith(u"已覆核 ("_s + releaser->login + u", "_s));
        QCOMPARE(clerk->cli({u"set-entry"_s, fileno, u"00001"_s, u"--amount"_s, u"37000"_s}).exitCode, 0);
        QVERIFY(refusedBankFile(*clerk));
        QCOMPARE(releaser->cli({u"release"_s, fileno}).exitCode, 0);
        QVERIFY(clerk->cli({u"files"_s}).out.contains(u"\t已覆核 ("_s + releaser->login));
        const CliResult written = clerk->cli(bankFile + QStringList{clerk->folder() + u"/salary"_s});
        QVERIFY2(written.exitCode == 0, qPrintable(written.err));

        // The audit names the preparer and the releaser, each as the server
        // knows him, and nobody can take a row back.
        const QString audit = runCli(admin, {u"audit"_s}).out;
        QVERIFY2(audit.contains(u'\t' + releaser->login + u"\t覆核\t"_s + fileno + u'\t' + clerk->login + u'\t'),
                 qPrintable(audit));
        QVERIFY(audit.contains(u'\t' + clerk->login + u"\t製作磁片\t"_s + fileno));
        for (const QString& change : {u"DELETE FROM ravarivo0.audit"_s, u"UPDATE ravarivo0.audit SET au_user = 'x'"_s,
                                      u"TRUNCATE ravarivo0.audit"_s}) {
            for (const Desk* who : {clerk, releaser})
                QVERIFY2(who->sqlError(change).contains(u"permission denied"_s), qPrintable(change));
        }
        // Nor forge a release, or a row in another's name.
        QVERIFY(clerk->sqlError(u"INSERT INTO ravarivo0.file_release VALUES ('x', 'y', 'z', 'w')"_s)
                    .contains(u"permission denied"_s));
        QVERIFY(releaser->sqlError(u"INSERT INTO ravarivo0.audit (au_id, au_time, au_user, au_action) "
                                   "VALUES (999, 'now', 'someone', 'cut-off')"_s)
                    .isEmpty());
        QVERIFY(runCli(admin, {u"audit"_s}).out.contains(u'\t' + releaser->login + u"\t截止"_s));

        // A revoked right is gone at once.
        QCOMPARE(runCli(admin, {u"revoke"_s, other->login, u"1"_s, u"clerk"_s}).exitCode, 0);
        QCOMPARE(other->cli({u"companies"_s}).out, u"0\t甲公司\n"_s);
    }

    // The window offers a login only what it may do: the release to the
    // releaser, the bank file and the run's changes to the clerk.
    void theWindowShowsWhatTheLoginMay()
    {
        Office office;
        const QString fileno = office.preparedRun();
        {
            DeskWindow clerk(*office.clerk, fileno);
            QVERIFY(clerk.window.fileView().labFState->text().endsWith(TransferTexts::releasePending));
            QVERIFY(clerk.window.fileView().cmdRelease->isVisible());
            QVERIFY(!clerk.window.fileView().cmdRelease->isEnabled());
            QCOMPARE(clerk.window.fileView().cmdRelease->toolTip(), RightsTexts::notReleaser.arg(office.clerk->login));
            QVERIFY(clerk.window.tbrButtons.value(u"save"_s)->isEnabled());
            clerk.shoot(u"rights-clerk"_s);
        }
        DeskWindow releaser(*office.releaser, fileno);
        QVERIFY(releaser.window.fileView().cmdRelease->isEnabled());
        for (const QString& key : {u"add"_s, u"delete"_s, u"save"_s, u"stop"_s}) {
            QVERIFY2(!releaser.window.tbrButtons.value(key)->isEnabled(), qPrintable(key));
            QCOMPARE(releaser.window.tbrButtons.value(key)->toolTip(),
                     RightsTexts::notClerk.arg(office.releaser->login));
        }
        releaser.shoot(u"rights-releaser"_s);
        QTest::mouseClick(releaser.window.fileView().cmdRelease, Qt::LeftButton);
        QVERIFY(releaser.prompts.shown.isEmpty());
        QVERIFY2(releaser.window.fileView().labFState->text().contains(u"已覆核 ("_s + office.releaser->login),
                 qPrintable(releaser.window.fileView().labFState->text()));
        releaser.shoot(u"rights-released"_s);
    }

    // A login's name reaches no statement unchecked.
    void badNamesAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such login") << QStringList{u"nobody_here"_s, u"0"_s, u"clerk"_s}
                                       << RightsTexts::noSuchLogin.arg(u"nobody_here"_s);
        QTest::newRow("quotes in the name")
            << QStringList{u"x\"; DROP TABLE public.company_list; --"_s, u"0"_s, u"clerk"_s}
            << RightsTexts::noSuchLogin.arg(u"x\"; DROP TABLE public.company_list; --"_s);
        QTest::newRow("a role that is no login") << QStringList{u"ravarivo_admin"_s, u"0"_s, u"clerk"_s}
                                                 << RightsTexts::noSuchLogin.arg(u"ravarivo_admin"_s);
        QTest::newRow("no such company") << QStringList{u"ravarivo"_s, u"7"_s, u"clerk"_s}
                                         << RightsTexts::noCompanyNumber.arg(7).arg(1);
    }
    void badNamesAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        TestDatabase office;
        QTemporaryDir admin;
        ProgramFolder::init(admin.path(), u"甲公司"_s, office.service());
        const CliResult run = runCli(admin.path(), QStringList{u"grant"_s} + args);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(firstLine(run.err), message);
        QCOMPARE(runCli(admin.path(), {u"companies"_s}).out, u"0\t甲公司\n"_s);
    }
};

QTEST_MAIN(tst_RightsOnServer)
#include "tst_RightsOnServer.moc"
