/*
 * Checks ProfileFile, which stores values by section and key in an INI file, both through its own
 * read and by the bytes on disk. The bytes matter because comments, other sections, CRLF line ends
 * and Big5 text must come through a write intact. The tests share one temporary folder, and init
 * removes the file before each run, so a test starts without one and writes what it needs. The two
 * tests of failing writes use paths of their own.
 */
#include "platform/AnsiText.h"
#include "platform/ProfileFile.h"
#include "FailureOf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A missing file gives the same empty result as an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}

class tst_ProfileFile : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("ravarivo.ini")); }

private slots:
    void init() { QFile::remove(path()); }

    void missingFileReadsEmptyAndWriteCreatesIt()
    {
        ProfileFile file(path());
        QCOMPARE(file.read("var", "comps"), QString());
        file.write("var", "comps", "1");
        file.write("cmp0", "name", QStringLiteral("範例公司"));
        QCOMPARE(bytesOf(path()),
                 QByteArray("[var]\r\ncomps=1\r\n[cmp0]\r\nname=") + AnsiText::encode(QStringLiteral("範例公司"))
                     + "\r\n");
    }

    void namesAreCaseInsensitiveAndValuesReplaced()
    {
        ProfileFile file(path());
        file.write("CMP0", "Name", "old");
        file.write("cmp0", "name", "new");
        QCOMPARE(file.read("Cmp0", "NAME"), QStringLiteral("new"));
        QCOMPARE(bytesOf(path()).count("name="), 0);  // the key keeps its first spelling
        QCOMPARE(bytesOf(path()).count("Name=new"), 1);
    }

    void otherLinesCommentsAndSectionsAreKept()
    {
        // tel is new to cmp0: it must land after addr and before the blank line that parts cmp0
        // from cmp1, not at the end of the file. addr is set to nothing and still keeps its line,
        // as "addr=".
        writeBytes(path(), "; company list\r\n[var]\r\ncomps=2\r\n\r\n[cmp0]\r\nname=A\r\naddr=x\r\n\r\n[cmp1]\r\nname=B\r\n");
        ProfileFile file(path());
        file.write("cmp0", "tel", "123");
        file.write("cmp0", "addr", "");
        QCOMPARE(bytesOf(path()),
                 QByteArray("; company list\r\n[var]\r\ncomps=2\r\n\r\n[cmp0]\r\nname=A\r\naddr=\r\ntel=123\r\n\r\n"
                            "[cmp1]\r\nname=B\r\n"));
        QCOMPARE(file.read("cmp0", "addr"), QString());
        QCOMPARE(file.read("cmp1", "name"), QStringLiteral("B"));
    }

    void valuesReadBackExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("big5 with 0x5C second bytes") << QStringLiteral("許功蓋股份有限公司");
        QTest::newRow("line breaks") << QStringLiteral("台北市\n中山路1號\r\n3樓");
        // The backslash and the n are two typed characters here; reading must not turn them into a
        // line break.
        QTest::newRow("backslashes") << QStringLiteral("C:\\data\\n not a break");
        QTest::newRow("backslash before break") << QStringLiteral("end\\\nnext");
        QTest::newRow("empty") << QString();
        QTest::newRow("equals sign") << QStringLiteral("a=b");
    }
    void valuesReadBackExactly()
    {
        QFETCH(QString, value);
        ProfileFile file(path());
        file.write("cmp0", "addr", value);
        file.write("cmp0", "memo", "after");
        QCOMPARE(file.read("cmp0", "addr"), value);
        QCOMPARE(file.read("cmp0", "memo"), QStringLiteral("after"));
        // Written as it is, the "line breaks" value would put 3樓 at the start of a line of its
        // own.
        QVERIFY(!bytesOf(path()).contains('\n' + QByteArray("3")));  // one line per value
    }

    void longValuesAreCut()
    {
        ProfileFile file(path());
        file.write("cmp0", "memo", QString(40000, u'x'));
        QCOMPARE(file.read("cmp0", "memo").size(), ProfileFile::maxValueLength);
    }

    void writeIntoMissingFolderFails()
    {
        ProfileFile file(dir.filePath("no/such/folder/ravarivo.ini"));
        QVERIFY(failureOf([&] { file.write("var", "comps", "1"); }).contains(u"No such file or directory"_qs));
    }

    void failedWriteLeavesTheOldFile()
    {
        QTemporaryDir locked;
        const QString lockedPath = locked.filePath("ravarivo.ini");
        writeBytes(lockedPath, "[var]\r\ncomps=1\r\n");
        // Only the folder loses its write permission, the file keeps its own: what fails is making
        // or renaming a file beside the old one.
        QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
        ProfileFile file(lockedPath);
        const bool written = failureOf([&] { file.write("var", "comps", "2"); }).isEmpty();
        // Given back before a skip or a failed check can return, so that the temporary folder can
        // be removed.
        QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (written)
            QSKIP("the folder stays writable for this user (root)");
        QCOMPARE(bytesOf(lockedPath), QByteArray("[var]\r\ncomps=1\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_ProfileFile)
#include "tst_ProfileFile.moc"
