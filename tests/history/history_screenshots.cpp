// Not a test: lays out history mode of the main window, its two dialogs and
// the disk output dialog on a throw-away folder and saves what they look
// like as PNGs, for a look under a real X server (xvfb-run history_screenshots DIR).
#include "HistoryFixture.h"
#include "history/HistoryView.h"
#include "Screenshots.h"
#include "ScriptedPrompts.h"
#include "StartedMainWindow.h"

#include "history/frmDelHis.h"
#include "history/frmQuery.h"
#include "output/frmSaveToDisk.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const Screenshots shots(argc, argv);
    TestProgramFolder folder;
    folder.addHistory(sampleHistory());

    ScriptedPrompts prompts;
    const FixedClock day(QDateTime(QDate(2009, 11, 3), QTime(9, 0)));
    frmMain window(folder.path());
    window.setClock(day);
    startMainWindow(window);
    prompts.dialogHandlers << [&](QDialog& d) {
        auto& query = dynamic_cast<frmQuery&>(d);
        shots.save(query, "frmQuery");
        query.DTStart->setDate(QDate(2009, 10, 1));
        QTest::mouseClick(query.cmdQuery, Qt::LeftButton);
    };
    window.tbr_ButtonClick(QStringLiteral("history"));
    shots.save(window, "historyMode");

    frmDelHis remove(&window);
    remove.show();
    QTest::mouseClick(remove.Option2, Qt::LeftButton);
    shots.save(remove, "frmDelHis");

    frmSaveToDisk disk(window.strConn(), window.programFolder(), Mode::History, window.historyView().historyRange().start, window.historyView().historyRange().end, &window);
    disk.show();
    disk.lstCurrent->item(1)->setSelected(true);
    QTest::mouseClick(disk.cmdTR, Qt::LeftButton);
    shots.save(disk, "frmSaveToDisk");
    return 0;
}
