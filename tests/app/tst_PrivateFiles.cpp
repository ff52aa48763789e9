#include "CliRunner.h"
#include "FileBytes.h"

#include "platform/FileChange.h"
#include "platform/FileModes.h"
#include "folder/CompanyRegistry.h"
#include "folder/ProgramFolder.h"
#include "folder/RunLog.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString kFileno = u"2612210001"_s;

CliResult cli(const QString& folder, const QStringList& args)
{
    return runCli(folder, QStringList{u"--date"_s, u"2026-12-21"_s} + args);
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Every file and folder under root (root itself included), with its mode.
QMap<QString, mode_t> modesUnder(const QString& root)
{
    QMap<QString, mode_t> modes{{root, modeOf(root)}};
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        modes.insert(path, modeOf(path));
    }
    return modes;
}

// Restores the test's umask however the test ends.
struct Umask {
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

} // namespace

class tst_PrivateFiles : public QObject {
    Q_OBJECT

private slots:
    // Every file kind the programs make, from a pay run of both programs'
    // commands, has the mode of its kind whatever the umask; an office that
    // shares the folder with its group on purpose gets the group's bits.
    void everyFileHasItsModeWhateverTheUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("group");
        QTest::newRow("umask 022, private") << 022 << false;
        QTest::newRow("umask 002, private") << 002 << false;
        QTest::newRow("umask 022, share=group") << 022 << true;
        QTest::newRow("umask 002, share=group") << 002 << true;
        QTest::newRow("umask 077, share=group") << 077 << true;
    }
    void everyFileHasItsModeWhateverTheUmask()
    {
        QFETCH(int, mask);
        QFETCH(bool, group);
        const Umask testMask{mode_t(mask)};
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"office/pay"_s);
        const QString out = dir.filePath(u"out"_s);
        QVERIFY(QDir().mkpath(out));
        QCOMPARE(cli(folder, {u"init"_s, u"--name"_s, u"甲公司"_s}).exitCode, 0);
        if (group) {
            // What an office's administrator does to share a folder, as
            // the README tells.
            CompanyRegistry(folder).write(u"var"_s, ProgramFolder::shareKey(), u"group"_s);
            for (const QString& path : modesUnder(folder).keys())
                QVERIFY(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 02770 : 0660) == 0);
        }
        for (const QStringList& args : QList<QStringList>{
                 {u"add-company"_s, u"--name"_s, u"乙公司"_s},
                 {u"add-employee"_s, u"A001"_s, u"王小明"_s, u"1234567893"_s},
                 {u"new-file"_s, u"十二月薪資"_s, u"十二月"_s},
                 {u"set-entry"_s, kFileno, u"00001"_s, u"--amount"_s, u"36500"_s},
                 {u"disk-file"_s, u"--current"_s, kFileno, u"--out"_s, out + u"/salary"_s},
                 {u"register"_s, u"--current"_s, kFileno, u"--pdf"_s, out + u"/register.pdf"_s},
                 {u"export-employees"_s, out},
                 {u"backup"_s},
             }) {
            const CliResult result = cli(folder, args);
            QVERIFY2(result.exitCode == 0, qPrintable(args.join(u' ') + u": "_s + result.err));
        }
        // The run log, and a plan while its change runs, from this process.
        // On a fixed day, so the log's name below holds on any date.
        ProgramFolder::locate(folder);
        const FixedClock day{QDateTime(QDate(2026, 12, 21), QTime(9, 0))};
        RunLog(folder, day).WriteLog(u"測試"_s);
        FileChange change(folder);
        change.stageOutside(out);
        const QString plan = folder + u'/' + FileChange::planFileName();
        QVERIFY(QFileInfo::exists(plan));

        const mode_t file = group ? 0660 : 0600;
        const mode_t folderMode = group ? 02770 : 0700;
        QMap<QString, mode_t> modes = modesUnder(folder);
        for (const QString& name : {u"salary"_s, u"register.pdf"_s, u"EmpData.csv"_s})
            modes.insert(out + u'/' + name, modeOf(out + u'/' + name));
        for (const QString& kind : {u"ravarivo.ini"_s, u"template.mdb"_s, u"ravarivo0.mdb"_s, u"ravarivo1.mdb"_s,
                                    u"ravarivo.lock"_s, u"20261221.log"_s, u"sent/0"_s, u"backup"_s,
                                    FileChange::planFileName()}) {
            QVERIFY2(modes.contains(folder + u'/' + kind), qPrintable(kind));
        }
        QVERIFY(modes.size() > 15);  // the backup's and the kept copy's files too
        for (auto it = modes.cbegin(); it != modes.cend(); ++it) {
            const mode_t expected = QFileInfo(it.key()).isDir() ? folderMode : file;
            QVERIFY2(it.value() == expected, qPrintable(u"%1 is %2, not %3"_s.arg(it.key())
                                                           .arg(it.value(), 0, 8)
                                                           .arg(expected, 0, 8)));
        }
        FileModes::setSharing(FileModes::Sharing::Owner);
    }

    // A registry or company database that is a symbolic link (to a folder
    // an office backs up, say) stays a link: the file it names is written.
    void aLinkedFileIsWrittenThrough()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"pay"_s);
        const QString kept = dir.filePath(u"kept"_s);
        QVERIFY(QDir().mkpath(kept));
        QCOMPARE(cli(folder, {u"init"_s, u"--name"_s, u"甲公司"_s}).exitCode, 0);
        QCOMPARE(cli(folder, {u"add-company"_s, u"--name"_s, u"乙公司"_s}).exitCode, 0);
        QCOMPARE(cli(folder, {u"--company"_s, u"1"_s, u"add-employee"_s, u"B001"_s, u"李四"_s, u"1234567893"_s})
                     .exitCode,
                 0);
        // The registry through a chain of two links, the first company's
        // database through one.
        for (const QString& name : {u"ravarivo.ini"_s, u"ravarivo0.mdb"_s})
            QVERIFY(QFile::rename(folder + u'/' + name, kept + u'/' + name));
        QVERIFY(QFile::link(kept + u"/ravarivo.ini"_s, kept + u"/registry-link"_s));
        QVERIFY(QFile::link(kept + u"/registry-link"_s, folder + u"/ravarivo.ini"_s));
        QVERIFY(QFile::link(kept + u"/ravarivo0.mdb"_s, folder + u"/ravarivo0.mdb"_s));

        // Removing the first company rewrites the registry and puts the
        // second company's database in the first one's place.
        const CliResult removed = cli(folder, {u"remove-company"_s, u"0"_s});
        QVERIFY2(removed.exitCode == 0, qPrintable(removed.err));

        QVERIFY(QFileInfo(folder + u"/ravarivo.ini"_s).isSymLink());
        QVERIFY(QFileInfo(kept + u"/registry-link"_s).isSymLink());
        QVERIFY(QFileInfo(folder + u"/ravarivo0.mdb"_s).isSymLink());
        QVERIFY(fileBytes(kept + u"/ravarivo.ini"_s).contains("comps=1"));
        QCOMPARE(cli(folder, {u"companies"_s}).out, u"0\t乙公司\n"_s);
        QCOMPARE(cli(folder, {u"employees"_s}).out.section(u'\t', 0, 0), u"B001"_s);
        QCOMPARE(filesIn(kept).size(), 3);  // nothing left beside the files and the link
    }
};

QTEST_GUILESS_MAIN(tst_PrivateFiles)
#include "tst_PrivateFiles.moc"
