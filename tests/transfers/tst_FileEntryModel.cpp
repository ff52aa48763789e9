#include "TransferFixture.h"
#include "db/EngineFailure.h"
#include "transfers/FileEntryModel.h"
#include "transfers/FileEntryStore.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The grid's employee numbers, top to bottom.
QStringList ids(const FileEntryModel& model)
{
    QStringList result;
    for (const FileEntry& entry : model.entries())
        result << entry.id;
    return result;
}
}

// The open file's model keeps its total and rows by what it changes, never
// by reading the file again; after every step both must be what the
// database holds.
class tst_FileEntryModel : public QObject {
    Q_OBJECT

private slots:
    void totalAndRowsFollowEveryChange()
    {
        TransferFixture f;
        for (const char* id : {"E01", "E02", "E03"})
            f.folder.addEmployee(id, "名", "1111111111");
        f.folder.addEntry("0910200001", "00001", "E02", 2500);
        f.folder.addEntry("0910200001", "00002", "E01", QVariant());
        f.folder.addEntry("0910200001", "00003", "E03", 100);
        FileEntryModel model(f.folder.strConn(), "0910200001");
        FileEntryStore store(f.connection.db());
        QSignalSpy written(&model, &FileEntryModel::entryWritten);
        const auto inStep = [&] {
            QCOMPARE(model.total(), store.total("0910200001"));
            QCOMPARE(ids(model), ids(FileEntryModel(f.folder.strConn(), "0910200001")));
        };
        QCOMPARE(model.total(), 2600);

        QVERIFY(model.setData(model.index(0, FileEntryModel::Amount), "700"));  // E01: empty to 700
        QVERIFY(model.setData(model.index(1, FileEntryModel::Amount), "1,000"));  // E02: 2500 to 1000
        QCOMPARE(model.total(), 1800);
        inStep();

        // Refused, then failed in the database: the total stays.
        QVERIFY(!model.setData(model.index(1, FileEntryModel::Amount), "12a"));
        f.folder.refuse("UPDATE ON mfile", "disk full");
        QVERIFY(!model.setData(model.index(1, FileEntryModel::Amount), "5"));
        f.folder.allow("UPDATE ON mfile");
        QCOMPARE(model.total(), 1800);
        inStep();

        // Added by the entry dialog: each in its place in the grid's order.
        store.add("0910200001", {"E02", "40", "m"}, "d");
        store.add("0910200001", {"E01", "3", "m"}, "d");
        written.clear();
        model.readAddedEntries();
        QCOMPARE(written.size(), 1);
        QCOMPARE(ids(model), (QStringList{"E01", "E01", "E02", "E02", "E03"}));
        QCOMPARE(model.total(), 1843);
        inStep();
        model.readAddedEntries();  // nothing new
        QCOMPARE(model.rowCount(), 5);

        model.removeEntry(2);  // E02's 1000
        QCOMPARE(model.total(), 843);
        inStep();
        // Gone behind the grid's back: refused, and the grid stays as it was
        // until the window reads the file anew.
        f.folder.exec("DELETE FROM mfile WHERE mf_id = 'E03'");
        QVERIFY_THROWS_EXCEPTION(Collision, model.removeEntry(3));
        QCOMPARE(model.rowCount(), 4);
    }
};

QTEST_MAIN(tst_FileEntryModel)
#include "tst_FileEntryModel.moc"
