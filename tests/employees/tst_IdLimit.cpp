/*
 * Checks that an employee number of ten characters is taken and one of eleven is refused, by the
 * store classes and by the commands alike. Each test makes its own program folder, tries the
 * number through EmployeeStore, EmployeeListFile or FileEntryStore, then runs the matching command
 * on the same folder. The refusal must carry the same text both ways, and what is read back
 * afterwards must show that nothing refused was stored.
 */
#include "db/Connection.h"
#include "employees/EmployeeListFile.h"
#include "employees/EmployeeStore.h"
#include "employees/texts.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "transfers/FileEntryStore.h"

#include "CliRunner.h"
#include "TestProgramFolder.h"

#include <QFile>
#include <QTest>

// The employee number's limit holds on every way in: the windows' calls into
// the core and the batch tool's commands refuse the same numbers.
namespace {
const QString longest = QStringLiteral("1234567890");
const QString tooLong = QStringLiteral("12345678901");
const QString refusal = FieldLimits::tooLongRefused.arg(EmployeeTexts::idField).arg(FieldLimits::idLength);

// Writes a one-employee TAB list and returns its path. The name is fixed, so a second call in the
// same folder replaces the first list. The result of encodeExact is dereferenced unchecked, so the
// id must be text that it can encode.
QString writeList(const TestProgramFolder& folder, const QString& id)
{
    const QString path = folder.file("list.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(*AnsiText::encodeExact(id + QStringLiteral("\t甲\t1234567893\r\n")));
    return path;
}

QStringList storedIds(const TestProgramFolder& folder)
{
    Connection connection(folder.strConn());
    QStringList ids;
    for (const Employee& e : EmployeeStore(connection.db()).all())
        ids << e.id;
    return ids;
}
} // namespace

class tst_IdLimit : public QObject {
    Q_OBJECT

private slots:
    void addEmployee()
    {
        TestProgramFolder folder;
        {
            // The block ends this connection before the command opens the same folder.
            Connection connection(folder.strConn());
            EmployeeStore store(connection.db());
            const auto refused = store.add(tooLong, "甲", "1234567893");
            QVERIFY(refused);
            QCOMPARE(refused->text, refusal);
            QCOMPARE(refused->field, Field::EmployeeId);
            // An empty result from add means the employee was stored.
            QVERIFY(!store.add(longest, "甲", "1234567893"));
        }
        const CliResult run = runCli(folder.path(), {"add-employee", tooLong, "乙", "1234567893"});
        QCOMPARE(run.exitCode, 2);
        // Only the start is compared, because the command may print more after the refusal.
        QVERIFY2(run.err.startsWith(refusal + u'\n'), qPrintable(run.err));
        QCOMPARE(storedIds(folder), QStringList{longest});
    }

    void importRefusesTheWholeList()
    {
        TestProgramFolder folder;
        folder.addEmployee("A1", "甲", "1234567893");
        const QString listed = EmployeeTexts::listIdTooLong.arg(1).arg(FieldLimits::idLength).arg(tooLong);
        {
            Connection connection(folder.strConn());
            EmployeeStore store(connection.db());
            try {
                EmployeeListFile::importFrom(store, writeList(folder, tooLong), ListFormat::Detect);
                QFAIL("imported");
            } catch (const Failure& failure) {
                QCOMPARE(failure.message(), listed);
            }
        }
        const CliResult run = runCli(folder.path(), {"import-employees", writeList(folder, tooLong)});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, listed + u'\n');
        // A1 is still there, so the refused import did not clear the old list.
        QCOMPARE(storedIds(folder), QStringList{"A1"});
        QCOMPARE(runCli(folder.path(), {"import-employees", writeList(folder, longest)}).exitCode, 0);
        // A1 is gone: an accepted import replaces the list and does not add to it.
        QCOMPARE(storedIds(folder), QStringList{longest});
    }

    // A number an older import let in is no longer paid through a new entry.
    void addEntry()
    {
        TestProgramFolder folder;
        // Plain SQL puts the long number in, since EmployeeStore::add would refuse it.
        folder.exec("INSERT INTO employee VALUES (?, ?, ?)", {tooLong, "甲", "1234567893"});
        folder.addEntry("0912010001", "0001", tooLong, 100);
        {
            Connection connection(folder.strConn());
            const auto refused = FileEntryStore(connection.db()).check({tooLong, "100", "m"});
            QVERIFY(refused);
            QCOMPARE(refused->text, refusal);
        }
        const CliResult run = runCli(folder.path(), {"add-entry", "0912010001", tooLong, "100", "m"});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(refusal + u'\n'), qPrintable(run.err));
        Connection connection(folder.strConn());
        // The one entry is the one put in above; the refused command added none.
        QCOMPARE(FileEntryStore(connection.db()).entries("0912010001").size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_IdLimit)
#include "tst_IdLimit.moc"
