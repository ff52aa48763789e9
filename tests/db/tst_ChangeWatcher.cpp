// A window hears of another clerk's commit by itself: on a server by the
// notice of the commit, in a folder by SQLite's data version, looked at
// again every few seconds or when the window asks.
#include "TestProgramFolder.h"
#include "ValidAccount.h"
#include "db/ChangeWatcher.h"
#include "db/Connection.h"
#include "employees/EmployeeStore.h"

#include <QSignalSpy>
#include <QTest>

class tst_ChangeWatcher : public QObject {
    Q_OBJECT

private slots:
    void anotherConnectionsCommitIsTold()
    {
        TestProgramFolder folder;
        Connection window(folder.strConn());
        ChangeWatcher watcher(window.db());
        QSignalSpy changed(&watcher, &ChangeWatcher::changed);

        // Nothing changed: looking tells nothing (a folder answers at once).
        watcher.look();
        QCOMPARE(changed.size(), 0);

        {
            Connection otherClerk(folder.strConn());
            QVERIFY(!EmployeeStore(otherClerk.db()).add(QStringLiteral("E1"), QStringLiteral("王小明"),
                                                        validAccount(1)));
        }
        watcher.look();  // the window regaining focus; on a server the notice comes by itself
        QVERIFY(changed.wait(20000));
        QCOMPARE(changed.size(), 1);

        // Its own connection's commits are no news to the window.
        QVERIFY(!EmployeeStore(window.db()).add(QStringLiteral("E2"), QStringLiteral("李大華"), validAccount(2)));
        watcher.look();
        QTest::qWait(200);
        QCOMPARE(changed.size(), 1);
    }
};

QTEST_MAIN(tst_ChangeWatcher)
#include "tst_ChangeWatcher.moc"
