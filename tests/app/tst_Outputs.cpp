#include "ValidAccount.h"
#include "CliRunner.h"
#include "FileBytes.h"
#include "TestProgramFolder.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"
#include "output/SentCopies.h"
#include "output/registerTexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString kFileno = u"2612210001"_s;


// Every file of the folders with its bytes, temporary ones included.
// A refusal adds its line to the run log; the log's lines before it stay.
// Every other file is compared whole.
QByteArray withoutFailureLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeIf([](const QByteArray& line) { return line.contains("]FAILED "); });
    return lines.join('\n');
}

QMap<QString, QByteArray> filesOf(const QStringList& folders)
{
    QMap<QString, QByteArray> files;
    for (const QString& folder : folders)
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            const QByteArray bytes = withoutFailureLines(fileBytes(folder + u'/' + name));
            // A run log begun by the refusal alone (on a full disk: empty) is no change either.
            if (!(name.endsWith(u".log") && bytes.isEmpty()))
                files.insert(folder + u'/' + name, bytes);
        }
    return files;
}

// A company with enough employees that every output is tens of KiB, and
// older outputs in a folder of their own.
struct Outputs {
    Outputs()
    {
        QVERIFY(QDir().mkpath(out));
        // One statement: a connection and a round trip per row is slow on a server.
        QStringList rows;
        QVariantList values;
        for (int i = 1; i <= 300; ++i) {
            rows << u"(?, ?, ?)"_s;
            values << u"E%1"_s.arg(i, 4, 10, QChar(u'0')) << u"員工%1"_s.arg(i) << validAccount(i);
        }
        folder.exec(u"INSERT INTO employee VALUES "_s + rows.join(u", "_s), values);
        folder.exec(u"INSERT INTO mfile (mf_seqno, mf_id, mf_amt, mf_memo, mf_fileno, mf_description) "
                    "SELECT '0' || substr(em_id, 2), em_id, 1000 + CAST(substr(em_id, 2) AS INTEGER), '十二月', ?, '十二月薪資' "
                    "FROM employee"_s,
                    {kFileno});
        for (const QString& name : {u"salary"_s, u"EmpData.csv"_s, u"register.pdf"_s})
            writeBytes(outFile(name), "older " + name.toUtf8());
    }
    QString outFile(const QString& name) const { return out + u'/' + name; }
    // Where the company's kept copies of bank files go.
    QString sent() const { return SentCopies::of(folder.path(), folder.strConn())->folder(); }

    TestProgramFolder folder;
    QTemporaryDir outDir;
    QString out = outDir.path();
};

} // namespace

class tst_Outputs : public QObject {
    Q_OBJECT

private slots:
    // A disk that fills up during any writer: the old file stays, the
    // clerk is told why, nothing is left behind.
    void fullDiskLeavesTheOldFile_data()
    {
        QTest::addColumn<QStringList>("args");  // @ is the output folder
        QTest::addColumn<QString>("target");    // @ is the output folder, % the program folder
        QTest::addColumn<QString>("reason");
        const QString tooLarge = WholeFile::reason(EFBIG);
        QTest::newRow("registry") << QStringList{u"set-company"_s, u"0"_s, u"--memo"_s, QString(100, u'x')}
                                  << u"%/ravarivo.ini"_s << tooLarge;
        QTest::newRow("employee list") << QStringList{u"export-employees"_s, u"@"_s} << u"@/EmpData.csv"_s << tooLarge;
        QTest::newRow("bank file") << QStringList{u"disk-file"_s, u"--current"_s, kFileno, u"--out"_s,
                                                  u"@/salary"_s, u"--overwrite"_s}
                                   << u"@/salary"_s << tooLarge;
        QTest::newRow("PDF register") << QStringList{u"register"_s, u"--current"_s, kFileno, u"--pdf"_s,
                                                     u"@/register.pdf"_s, u"--overwrite"_s}
                                      << u"@/register.pdf"_s << tooLarge;
        // The engine writes the copy and says in its own words why it could not.
        QTest::newRow("database copy") << QStringList{u"add-company"_s} << u"%/ravarivo1.mdb"_s
                                       << u"disk I/O error"_s;
    }

    void fullDiskLeavesTheOldFile()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        if (TestServer::requested() && (args.first() == u"set-company" || args.first() == u"add-company"))
            QSKIP("on a server neither the registry nor a database file is written");
        Outputs outputs;
        args.replaceInStrings(u"@"_s, outputs.out);
        target.replace(u"@"_s, outputs.out).replace(u"%"_s, outputs.folder.path());
        if (args.first() == u"set-company") {
            // A registry just under the limit, which the longest memo takes past it.
            QFile registry(outputs.folder.file(u"ravarivo.ini"_s));
            QVERIFY(registry.open(QIODevice::Append));
            registry.write(";" + QByteArray(4000 - int(registry.size()), 'p') + "\r\n");
        }
        const QStringList folders{outputs.folder.path(), outputs.out};
        const auto before = filesOf(folders);

        const CliResult result = runCli(outputs.folder.path(), args, 4);

        QCOMPARE(result.exitCode, 3);  // a failure of the disk, not a refusal
        QVERIFY2(result.err.startsWith(FileTexts::notWritten.arg(target, reason).section(reason, 0, 0)),
                 qPrintable(result.err));
        QVERIFY2(result.err.contains(reason), qPrintable(result.err));
        QCOMPARE(filesOf(folders), before);
    }

    // The kept copy holds the bank file's bytes, which are written first, so
    // only a disk that fills up at the copy's own write shows that writer:
    // the write is found in a traced run and made to fail in a second one.
    void fullDiskAtTheKeptCopyLeavesTheOldFile()
    {
        Outputs outputs;
        const QString cli = qEnvironmentVariable("RAVARIVO_CLI");
        const QStringList args{u"--folder"_s, outputs.folder.path(), u"disk-file"_s, u"--current"_s, kFileno,
                               u"--out"_s, outputs.outFile(u"salary"_s), u"--overwrite"_s};
        const QTemporaryDir traceDir;
        const QString trace = traceDir.filePath(u"writes.trace"_s);
        QProcess traced;
        traced.start(u"strace"_s, QStringList{u"-f"_s, u"-y"_s, u"-e"_s, u"trace=write"_s, u"-o"_s, trace, cli} + args);
        QVERIFY(traced.waitForFinished(60000));
        QCOMPARE(traced.exitCode(), 0);
        QFile log(trace);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList writes = QString::fromUtf8(log.readAll()).split(u'\n').filter(u" write("_s);
        int copyWrite = 0;
        for (int i = 0; i < writes.size() && !copyWrite; ++i)
            if (writes.at(i).contains(outputs.sent() + u"/."_s))
                copyWrite = i + 1;
        QVERIFY(copyWrite > 0);
        // Back to the folder as it was, the record of the traced run gone.
        outputs.folder.exec(u"DELETE FROM diskfile_log"_s);
        outputs.folder.exec(u"DELETE FROM file_state"_s);
        QVERIFY(QDir(outputs.sent()).removeRecursively());
        writeBytes(outputs.outFile(u"salary"_s), "older salary");
        const QStringList folders{outputs.folder.path(), outputs.out};
        const auto before = filesOf(folders);

        QProcess failing;
        failing.start(u"strace"_s, QStringList{u"-f"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s, u"trace=write"_s, u"-e"_s,
                                               u"inject=write:error=ENOSPC:when=%1"_s.arg(copyWrite), cli} + args);
        QVERIFY(failing.waitForFinished(60000));
        const QString err = QString::fromUtf8(failing.readAllStandardError()).trimmed();
        QCOMPARE(failing.exitCode(), 3);
        QVERIFY2(err.startsWith(u"無法寫入 "_s + outputs.sent() + u'/'), qPrintable(err));
        QVERIFY2(err.endsWith(WholeFile::reason(ENOSPC) + u"。原有的檔案未變更。"_s), qPrintable(err));
        QCOMPARE(filesOf(folders), before);
        QCOMPARE(filesIn(outputs.sent()), QStringList());
        QCOMPARE(Sql::scalar(Connection(outputs.folder.strConn()).db(), u"SELECT count(*) FROM diskfile_log"_s).toInt(), 0);
    }

    // No output replaces a file of the program itself, nor anything that is
    // not a plain file.
    void outputsRefuseTheProgramsOwnFiles_data()
    {
        QTest::addColumn<QString>("target");  // relative to the program folder
        QTest::addColumn<bool>("ownFile");
        for (const QString& name : {u"ravarivo0.mdb"_s, u"ravarivo.ini"_s, u"template.mdb"_s, u"20261221.log"_s,
                                    u"sent/0/20261221-090000-salary"_s, u"RAVARIVO0.MDB"_s})
            QTest::newRow(qPrintable(name)) << name << true;
        QTest::newRow("FIFO") << u"@/fifo"_s << false;
        QTest::newRow("folder") << u"@/folder"_s << false;
        QTest::newRow("symbolic link") << u"@/link"_s << false;
    }

    void outputsRefuseTheProgramsOwnFiles()
    {
        QFETCH(QString, target);
        QFETCH(bool, ownFile);
        Outputs outputs;
        QVERIFY(QDir().mkpath(outputs.folder.file(u"sent/0"_s)));
        QVERIFY(QDir().mkpath(outputs.outFile(u"folder"_s)));
        QCOMPARE(::mkfifo(QFile::encodeName(outputs.outFile(u"fifo"_s)).constData(), 0644), 0);
        QVERIFY(QFile::link(outputs.outFile(u"salary"_s), outputs.outFile(u"link"_s)));
        writeBytes(outputs.folder.file(u"20261221.log"_s), "[2026/12/21 09:00:00]start\r\n");
        writeBytes(outputs.folder.file(u"sent/0/20261221-090000-salary"_s), "kept");
        const QString path = target.startsWith(u'@') ? outputs.out + target.mid(1) : outputs.folder.file(target);
        const QStringList folders{outputs.folder.path(), outputs.out, outputs.folder.file(u"sent/0"_s)};
        const auto before = filesOf(folders);

        for (const QStringList& args :
             {QStringList{u"disk-file"_s, u"--current"_s, kFileno, u"--out"_s, path, u"--overwrite"_s},
              QStringList{u"register"_s, u"--current"_s, kFileno, u"--pdf"_s, path, u"--overwrite"_s}}) {
            const CliResult result = runCli(outputs.folder.path(), args);
            QCOMPARE(result.exitCode, 1);
            QCOMPARE(result.err.trimmed(), (ownFile ? FileTexts::programFile : FileTexts::notRegularFile).arg(path));
            QCOMPARE(filesOf(folders), before);
        }
        QVERIFY(QFileInfo(outputs.outFile(u"fifo"_s)).exists() && !QFileInfo(outputs.outFile(u"fifo"_s)).isFile());
    }

    void registerReplacesAPdfOnlyWhenAsked()
    {
        Outputs outputs;
        const QString pdf = outputs.outFile(u"register.pdf"_s);
        const QStringList args{u"register"_s, u"--current"_s, kFileno, u"--pdf"_s, pdf};
        const CliResult refused = runCli(outputs.folder.path(), args);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.err.trimmed(), RegisterTexts::pdfExists.arg(pdf));
        QCOMPARE(fileBytes(pdf), QByteArray("older register.pdf"));

        const CliResult replaced = runCli(outputs.folder.path(), args + QStringList{u"--overwrite"_s});
        QCOMPARE(replaced.exitCode, 0);
        QVERIFY(fileBytes(pdf).startsWith("%PDF"));
    }
};

QTEST_GUILESS_MAIN(tst_Outputs)
#include "tst_Outputs.moc"
