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
#include "db/texts.h"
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
        // What init lays out beside it: the template its backups are made from.
        QFile::copy(QDir(admin()).filePath(ProgramFolder::templateFileName()),
                    QDir(made->folder()).filePath(ProgramFolder::templateFileName()));
        return made;
    }
    QString admin() const { return adminDir.path(); }
    // A value read by the login that set the office up (the test server's own).
    QVariant scalar(const QString& select) const
    {
        Connection server(ConnectionString::forServer(office.service()));
        return Sql::scalar(server.db(), select);
    }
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

    // A company of an older version on the server: the admin's opening
    // brings it up to date; a clerk's before that is told so, plainly.
    void anOlderCompanyIsBroughtUpToDateByTheAdmin()
    {
        Office office;
        const QString strConn = CompanyRegistry(office.admin()).strConn(CompanyRegistry::databaseFileName(0));
        {
            Connection company(strConn);
            Sql::exec(company.db(), u"DROP TABLE file_release"_s);
        }
        const CliResult refused = office.clerk->cli({u"employees"_s});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(DbTexts::olderCompany.arg(ConnectionString::parse(strConn).database)),
                 qPrintable(refused.err));
        {
            Connection byTheAdmin(strConn);
            QCOMPARE(byTheAdmin.upgrade().added, QStringList{u"file_release"_s});
        }
        const CliResult listed = office.clerk->cli({u"employees"_s});
        QCOMPARE(listed.err, QString());
        QCOMPARE(listed.exitCode, 0);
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

        // What was sent stays on record: the clerk adds to it, never takes
        // from it, and states and summaries are the company's own to write.
        for (const QString& change :
             {u"DELETE FROM ravarivo0.diskfile_log"_s, u"UPDATE ravarivo0.diskfile_log SET dl_sha256 = ''"_s,
              u"TRUNCATE ravarivo0.diskfile_record"_s, u"DELETE FROM ravarivo0.diskfile_record"_s,
              u"DELETE FROM ravarivo0.file_state"_s, u"UPDATE ravarivo0.file_state SET fs_stage = 'modified'"_s,
              u"INSERT INTO ravarivo0.file_state VALUES ('current', '2612210099', 'written', '2026-12-21')"_s,
              u"DELETE FROM ravarivo0.hfile_summary"_s,
              u"INSERT INTO ravarivo0.hfile_summary VALUES ('2026-12-21', '1', 'x', 1, 1)"_s})
            QVERIFY2(clerk->sqlError(change).contains(u"permission denied"_s), qPrintable(change));
        // The company's own writers refuse what no bank file or cut-off is behind.
        QVERIFY(clerk->sqlError(u"SELECT ravarivo0.file_state_mark_written('current', ARRAY['2612210099'], "
                                "'2026-12-21')"_s)
                    .contains(u"no bank file"_s));
        QVERIFY(clerk->sqlError(u"SELECT ravarivo0.file_state_carry('2612210099', '2612210001')"_s)
                    .contains(u"no cut-off"_s));
        // Through the program the same clerk's cut-off carries the state
        // into history, and his deletion of that history keeps the summary.
        const CliResult closed = clerk->cli({u"cut-off"_s, fileno});
        QVERIFY2(closed.exitCode == 0, qPrintable(closed.err));
        const QString history = closed.out.trimmed();
        QCOMPARE(office.scalar(u"SELECT fs_stage FROM ravarivo0.file_state WHERE fs_source = 'history' "
                               "AND fs_fileno = '%1'"_s.arg(history)).toString(),
                 u"written"_s);
        QCOMPARE(office.scalar(u"SELECT count(*) FROM ravarivo0.hfile_summary"_s).toInt(), 1);
        QCOMPARE(clerk->cli({u"delete-history"_s, history}).exitCode, 0);
        QCOMPARE(office.scalar(u"SELECT count(*) FROM ravarivo0.hfile_summary"_s).toInt(), 0);
        QCOMPARE(office.scalar(u"SELECT count(*) FROM ravarivo0.diskfile_log"_s).toInt(), 1);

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
            QVERIFY(clerk.window.tbrButton(u"save"_s)->isEnabled());
            clerk.shoot(u"rights-clerk"_s);
        }
        DeskWindow releaser(*office.releaser, fileno);
        QVERIFY(releaser.window.fileView().cmdRelease->isEnabled());
        for (const QString& key : {u"add"_s, u"delete"_s, u"save"_s, u"stop"_s}) {
            QVERIFY2(!releaser.window.tbrButton(key)->isEnabled(), qPrintable(key));
            QCOMPARE(releaser.window.tbrButton(key)->toolTip(),
                     RightsTexts::notClerk.arg(office.releaser->login));
        }
        releaser.shoot(u"rights-releaser"_s);
        QTest::mouseClick(releaser.window.fileView().cmdRelease, Qt::LeftButton);
        QVERIFY(releaser.prompts.shown.isEmpty());
        QVERIFY2(releaser.window.fileView().labFState->text().contains(u"已覆核 ("_s + office.releaser->login),
                 qPrintable(releaser.window.fileView().labFState->text()));
        releaser.shoot(u"rights-released"_s);
    }

    // An admin needs no right of the server's to make roles: the office's
    // functions make and grant them, each checking its caller and its
    // arguments. His own audit rows name his login, as everyone's do.
    void anAdminWithoutRoleRightsManagesTheOffice()
    {
        Office office;
        const std::unique_ptr<Desk> admin = office.desk(u"admin"_s);
        {
            Connection server(ConnectionString::forServer(office.office.service()));
            Sql::exec(server.db(), u"GRANT ravarivo_admin TO "_s + admin->login);
        }
        QVERIFY(!office.scalar(u"SELECT rolcreaterole OR rolsuper FROM pg_roles WHERE rolname = '%1'"_s
                                   .arg(admin->login))
                     .toBool());
        const CliResult added = admin->cli({u"add-company"_s, u"--name"_s, u"丙公司"_s});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        QCOMPARE(added.out, u"2\n"_s);
        const QString schema = office.scalar(u"SELECT cl_schema FROM public.company_list WHERE cl_index = 2"_s).toString();
        QCOMPARE(admin->cli({u"grant"_s, office.clerk->login, u"2"_s, u"clerk"_s}).exitCode, 0);
        QCOMPARE(office.clerk->cli({u"companies"_s}).out, u"0\t甲公司\n1\t丙公司\n"_s);
        QCOMPARE(admin->cli({u"revoke"_s, office.clerk->login, u"2"_s, u"clerk"_s}).exitCode, 0);
        QCOMPARE(office.clerk->cli({u"companies"_s}).out, u"0\t甲公司\n"_s);
        QCOMPARE(admin->cli({u"set-company"_s, u"2"_s, u"--tel"_s, u"04-1234"_s}).exitCode, 0);
        QVERIFY(admin->sqlError(u"INSERT INTO %1.audit (au_id, au_time, au_user, au_action) "
                                "VALUES (999, 'now', 'someone', 'cut-off')"_s.arg(schema))
                    .isEmpty());
        QStringList users;
        for (const QString& line : admin->cli({u"--company"_s, u"2"_s, u"audit"_s}).out.split(u'\n', Qt::SkipEmptyParts))
            users << line.section(u'\t', 1, 1) + u' ' + line.section(u'\t', 2, 2);
        QCOMPARE(users, (QStringList{admin->login + u" 新增公司"_s, admin->login + u" 修改設定"_s,
                                     admin->login + u" 截止"_s}));

        // Nobody else may call the functions, and they take no bad argument.
        QVERIFY(office.clerk->sqlError(u"SELECT public.ravarivo_set_right('%1', 'ravarivo0', 'releaser', true)"_s
                                           .arg(office.clerk->login))
                    .contains(u"permission denied"_s));
        QVERIFY(office.clerk->sqlError(u"SELECT public.ravarivo_make_company_roles('ravarivo0')"_s)
                    .contains(u"permission denied"_s));
        const QString grant = u"SELECT public.ravarivo_set_right(%1, %2, %3, true)"_s;
        for (const auto& [arguments, refusal] : QList<std::pair<QString, QString>>{
                 {grant.arg(u"'x\"; DROP TABLE public.company_list; --'"_s, u"'ravarivo0'"_s, u"'clerk'"_s), u"no login"_s},
                 {grant.arg(u"'ravarivo_admin'"_s, u"'ravarivo0'"_s, u"'clerk'"_s), u"no login"_s},
                 {grant.arg(u"'%1'"_s.arg(office.clerk->login), u"'pg_catalog'"_s, u"'clerk'"_s), u"no company"_s},
                 {grant.arg(u"'%1'"_s.arg(office.clerk->login), u"'ravarivo0'"_s, u"'admin'"_s), u"no duty"_s}})
            QVERIFY2(admin->sqlError(arguments).contains(refusal), qPrintable(arguments));
        QCOMPARE(office.scalar(u"SELECT count(*) FROM public.company_list"_s).toInt(), 3);

        // A company removed takes its roles along.
        const QString clerkRole =
            office.scalar(u"SELECT public.ravarivo_company_role('%1', 'clerk')"_s.arg(schema)).toString();
        QCOMPARE(office.scalar(u"SELECT count(*) FROM pg_roles WHERE rolname = '%1'"_s.arg(clerkRole)).toInt(), 1);
        QCOMPARE(admin->cli({u"remove-company"_s, u"2"_s}).exitCode, 0);
        QCOMPARE(office.scalar(u"SELECT count(*) FROM pg_roles WHERE rolname = '%1'"_s.arg(clerkRole)).toInt(), 0);
        QCOMPARE(office.scalar(u"SELECT count(*) FROM public.company_list"_s).toInt(), 2);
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
