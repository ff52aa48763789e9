/*
 * Checks the daily run log, in which every WriteLog call adds one stamped, CRLF-ended Big5 line to
 * a file named after the day. A scripted clock supplies the times, so file names and stamps can be
 * compared exactly.
 */
#include "folder/RunLog.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "ScriptedClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

class tst_RunLog : public QObject {
    Q_OBJECT
private slots:
    void appendsStampedBig5Lines()
    {
        QTemporaryDir dir;
        // Each line takes two readings, the first for the file name and the second for the stamp.
        // The second line therefore shows 09:10:12, not 09:10:11.
        ScriptedClock clock({at("2024-03-05T08:01:02"), at("2024-03-05T08:01:02"),
                             at("2024-03-05T09:10:11"), at("2024-03-05T09:10:12")});
        RunLog log(dir.path(), clock);
        log.WriteLog("start GetPrivateProfileString");
        log.WriteLog(QStringLiteral("找不到檔案"));
        QCOMPARE(bytesOf(dir.filePath("20240305.log")),
                 QByteArray("[2024/03/05 08:01:02]start GetPrivateProfileString\r\n[2024/03/05 09:10:12]")
                     + AnsiText::encode(QStringLiteral("找不到檔案")) + "\r\n");
    }

    void nameAndStampAreSeparateReadings()
    {
        QTemporaryDir dir;
        // Midnight falls between the two readings of the first line, so it lands in the file of
        // the 5th with a stamp of the 6th.
        ScriptedClock clock({at("2024-03-05T23:59:59"), at("2024-03-06T00:00:00"),
                             at("2024-03-06T00:00:01"), at("2024-03-06T00:00:01")});
        RunLog log(dir.path(), clock);
        log.WriteLog("END");
        log.WriteLog("END");
        QCOMPARE(bytesOf(dir.filePath("20240305.log")), QByteArray("[2024/03/06 00:00:00]END\r\n"));
        QCOMPARE(bytesOf(dir.filePath("20240306.log")), QByteArray("[2024/03/06 00:00:01]END\r\n"));
    }

    void unwritableLogRaises()
    {
        QTemporaryDir dir;
        // The folder is never made, so the log file cannot be opened.
        RunLog log(dir.filePath("missing-folder"));
        QVERIFY_THROWS_EXCEPTION(Failure, log.WriteLog("END"));
    }
};

QTEST_GUILESS_MAIN(tst_RunLog)
#include "tst_RunLog.moc"
