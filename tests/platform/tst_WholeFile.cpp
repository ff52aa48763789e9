/*
 * Checks that files are replaced whole or not at all, for one file through WholeFile and for
 * several through FileChange. A change collects staged files and a record, and commit puts the
 * files in place and hands the record to a callback as its last step. The tests break this off
 * with a size limit, a target that cannot be replaced, a throwing callback or a child process that
 * ends midway. Afterwards they compare both the contents and the list of files, so a forgotten
 * temporary file fails a test too. After a kill, FileChange::recover has to finish or undo the
 * change from what is on disk.
 */
#include "FailureOf.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"

#include "platform/FileChange.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {



// Runs step in a child process that ends without a word in the middle, as a
// kill would end it; the files are what the child left.
void inKilledChild(const std::function<void()>& step)
{
    // The child works on a copy of the parent's memory, so variables it sets are lost to the
    // parent; only its files carry over.
    const pid_t child = fork();
    if (child == 0) {
        try {
            // An exception must not leave this block: the child would unwind into its copy of the
            // test runner and go on running tests.
            step();
        } catch (...) {
        }
        // _exit runs no destructors, so neither the staged files nor the child's copy of the
        // temporary folder are cleaned up.
        _exit(3);  // only when the step never reached its kill
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 9 is the code the steps pass to _exit at their kill point; 3 means that the step returned or
    // threw before it.
    QCOMPARE(WEXITSTATUS(status), 9);
}

} // namespace

class tst_WholeFile : public QObject {
    Q_OBJECT

private slots:
    void fullDiskLeavesTheOldFile_data()
    {
        QTest::addColumn<QByteArray>("old");  // empty: no file before
        QTest::newRow("over an old file") << QByteArray("[var]\r\ncomps=3\r\n");
        QTest::newRow("a new file") << QByteArray();
    }

    void fullDiskLeavesTheOldFile()
    {
        QFETCH(QByteArray, old);
        const QTemporaryDir dir;
        const QString path = dir.filePath(u"ravarivo.ini"_s);
        if (!old.isEmpty())
            writeBytes(path, old);
        QString message;
        {
            // The old content is 16 bytes and was written before the limit; the 100 new bytes go
            // over 20, and the write fails with EFBIG. The block ends the limit before the checks
            // run.
            const FileSizeLimit limit(20);
            message = failureOf([&] { WholeFile::write(path, QByteArray(100, 'x')); });
        }
        QCOMPARE(message, FileTexts::notWritten.arg(path, WholeFile::reason(EFBIG)));
        QCOMPARE(fileBytes(path), old.isEmpty() ? QByteArray() : old);
        QCOMPARE(filesIn(dir.path()), old.isEmpty() ? QStringList() : QStringList{u"ravarivo.ini"_s});
    }

    void replacesWholeAndKeepsTheMode()
    {
        const QTemporaryDir dir;
        const QString path = dir.filePath(u"EmpData.csv"_s);
        writeBytes(path, "old");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Read back rather than compared with the flags set above, because Qt also reports the
        // current user's permissions, which were not in that call.
        const auto mode = QFile::permissions(path);
        WholeFile::write(path, "new content");
        QCOMPARE(fileBytes(path), QByteArray("new content"));
        QCOMPARE(QFile::permissions(path), mode);
        QCOMPARE(filesIn(dir.path()), QStringList{u"EmpData.csv"_s});
    }

    void leftoversAreRecognisedAndRemoved()
    {
        const QTemporaryDir dir;
        // A leftover's name has a leading dot, the target's name, a six-character part and the
        // marker ravarivo-new or ravarivo-old; a database engine may have added a tail after the
        // marker.
        const QStringList leftovers{u".ravarivo.ini.Ab12Cd.ravarivo-new"_s, u".salary.x9Y8z7.ravarivo-old"_s,
                                    u".template.mdb.Qw3Er4.ravarivo-new-journal"_s,
                                    // a restore killed while it carried rows into the staged database
                                    u".ravarivo0.mdb.juv5YW.ravarivo-new-mjC427C899D"_s};
        // Each of these lacks a part of that pattern: ".salary.ravarivo-new" has no six-character
        // part, "x.ravarivo-new" also no leading dot, and the last one no marker.
        const QStringList kept{u"ravarivo.ini"_s, u"salary"_s, u".salary.ravarivo-new"_s, u"x.ravarivo-new"_s,
                               u"ravarivo0.mdb-mjC427C899D"_s};
        for (const QString& name : leftovers + kept)
            writeBytes(dir.filePath(name), "x");
        // One still being written by a living program stays.
        const QString busy = u".EmpData.csv.Zz9Yy8.ravarivo-new"_s;
        writeBytes(dir.filePath(busy), "x");
        // The name alone would make this a leftover; only the lock tells it apart. flock belongs
        // to the open file, not to the process, so the test can play the other program itself, as
        // long as fd stays open during removeLeftovers.
        const int fd = ::open(QFile::encodeName(dir.filePath(busy)).constData(), O_RDONLY);
        QCOMPARE(::flock(fd, LOCK_EX), 0);

        QStringList removed = WholeFile::removeLeftovers(dir.path());
        ::close(fd);
        removed.sort();
        QStringList expected = leftovers;
        expected.sort();
        QCOMPARE(removed, expected);
        QStringList left = kept + QStringList{busy};
        left.sort();
        QCOMPARE(filesIn(dir.path()), left);
    }

    void changePutsEveryFileInPlace()
    {
        const QTemporaryDir dir;
        writeBytes(dir.filePath(u"a"_s), "old a");
        writeBytes(dir.filePath(u"a-journal"_s), "stale");
        QJsonObject seen;
        {
            FileChange change(dir.path());
            // The second argument names files that belong to the old a and must go with it: the
            // stale journal is missing from the list checked at the end.
            change.add(StagedFile::write(dir.filePath(u"a"_s), "new a"), {dir.filePath(u"a-journal"_s)});
            change.add(StagedFile::write(dir.filePath(u"b"_s), "new b"));
            change.setRecord({{u"what"_s, u"record"_s}});
            change.commit([&](const QJsonObject& record) { seen = record; });
        }
        QCOMPARE(fileBytes(dir.filePath(u"a"_s)), QByteArray("new a"));
        QCOMPARE(fileBytes(dir.filePath(u"b"_s)), QByteArray("new b"));
        QCOMPARE(seen.value(u"what"_s).toString(), u"record"_s);
        QCOMPARE(filesIn(dir.path()), (QStringList{u"a"_s, u"b"_s}));
    }

    void failingStepPutsEveryOldFileBack_data()
    {
        QTest::addColumn<bool>("lastStepFails");  // else the second file cannot be put in place
        QTest::newRow("a file cannot be replaced") << false;
        QTest::newRow("the record is refused") << true;
    }

    void failingStepPutsEveryOldFileBack()
    {
        QFETCH(bool, lastStepFails);
        const QTemporaryDir dir;
        writeBytes(dir.filePath(u"a"_s), "old a");
        QDir(dir.path()).mkdir(u"b"_s);  // a folder: no file goes over it
        // With b as the target, the failure comes at the second file, when a may already be
        // replaced; with c both files can be put in place and the callback's throw is what fails.
        const QString second = lastStepFails ? dir.filePath(u"c"_s) : dir.filePath(u"b"_s);
        // Still alive during the checks below, so putting the old files back has to be done by
        // commit itself, not by the destructor.
        FileChange change(dir.path());
        change.add(StagedFile::write(dir.filePath(u"a"_s), "new a"));
        change.add(StagedFile::write(second, "new"));
        change.setRecord({{u"what"_s, u"record"_s}});
        const QString message = failureOf([&] {
            change.commit([&](const QJsonObject&) { throw Failure(u"refused"_s); });
        });
        QVERIFY(!message.isEmpty());
        QCOMPARE(fileBytes(dir.filePath(u"a"_s)), QByteArray("old a"));
        QCOMPARE(filesIn(dir.path()), QStringList{u"a"_s});
        QVERIFY(!FileChange::pending(dir.path()));
    }

    // The last step's commit into a database the change put in place fails
    // and leaves its journal: put back, the old database must not get it
    // (the engine would roll the other file's pages into it).
    void journalOfAFailedLastStepGoesWithItsFile()
    {
        const QTemporaryDir dir;
        const QString database = dir.filePath(u"ravarivo1.mdb"_s), journal = database + u"-journal"_s;
        writeBytes(database, "company 1");
        FileChange change(dir.path());
        change.add(StagedFile::write(database, "company 2, moved down"), {journal});
        change.setRecord({{u"what"_s, u"audit row"_s}});
        const QString message = failureOf([&] {
            // The journal appears only now, beside the new database. When the throw brings
            // "company 1" back, the journal named in add must be removed as well.
            change.commit([&](const QJsonObject&) {
                writeBytes(journal, "pages of company 2");
                throw Failure(u"disk I/O error"_s);
            });
        });
        QVERIFY(!message.isEmpty());
        QCOMPARE(fileBytes(database), QByteArray("company 1"));
        QCOMPARE(filesIn(dir.path()), QStringList{u"ravarivo1.mdb"_s});
    }

    // A kill once the plan is written: the next start finishes the change.
    void planLeftByAKillIsFinished()
    {
        const QTemporaryDir dir;
        writeBytes(dir.filePath(u"a"_s), "old a");
        inKilledChild([&] {
            FileChange change(dir.path());
            change.add(StagedFile::write(dir.filePath(u"a"_s), "new a"));
            change.add(StagedFile::write(dir.filePath(u"b"_s), "new b"));
            change.setRecord({{u"what"_s, u"record"_s}});
            // The kill comes inside the callback, so the plan is on disk but the change has not
            // been completed.
            change.commit([](const QJsonObject&) { _exit(9); });
        });
        QVERIFY(FileChange::pending(dir.path()));
        QJsonObject seen;
        // seen is filled in the parent, which never had the child's record in memory: it can only
        // come from the plan on disk.
        QCOMPARE(FileChange::recover(dir.path(), [&](const QJsonObject& record) { seen = record; }),
                 FileChange::Outcome::Finished);
        QCOMPARE(seen.value(u"what"_s).toString(), u"record"_s);
        QCOMPARE(fileBytes(dir.filePath(u"a"_s)), QByteArray("new a"));
        QCOMPARE(fileBytes(dir.filePath(u"b"_s)), QByteArray("new b"));
        QVERIFY(!FileChange::pending(dir.path()));
        WholeFile::removeLeftovers(dir.path());  // what a start does next
        QCOMPARE(filesIn(dir.path()), (QStringList{u"a"_s, u"b"_s}));
    }

    // A kill while a file outside the folder is staged: the next start
    // finds and removes what was left there.
    void killWhileStagingOutsideIsUndone()
    {
        const QTemporaryDir dir, outside;
        writeBytes(outside.filePath(u"salary"_s), "old");
        inKilledChild([&] {
            FileChange change(dir.path());
            // Names the outside folder before anything is staged there; recover is given only dir
            // and could not know where else to look.
            change.stageOutside(outside.path());
            StagedFile staged = StagedFile::write(outside.filePath(u"salary"_s), "new");
            staged.release();
            _exit(9);
        });
        // The old salary and the staged file beside it.
        QCOMPARE(filesIn(outside.path()).size(), 2);
        // Undone, not Finished, as the child never reached commit; with no record set, an empty
        // callback is enough.
        QCOMPARE(FileChange::recover(dir.path(), {}), FileChange::Outcome::Undone);
        QCOMPARE(filesIn(outside.path()), QStringList{u"salary"_s});
        QCOMPARE(fileBytes(outside.filePath(u"salary"_s)), QByteArray("old"));
        QVERIFY(!FileChange::pending(dir.path()));
    }
};

QTEST_GUILESS_MAIN(tst_WholeFile)
#include "tst_WholeFile.moc"
