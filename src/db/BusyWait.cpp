#include "db/BusyWait.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <sqlite3.h>

namespace {
using namespace std::chrono_literals;

// Long enough for the clerk not to wonder whether the click was taken.
constexpr auto shownAfter = 300ms;
constexpr auto defaultLimit = 120s;

std::function<void()>& notice()
{
    static std::function<void()> waiting;
    return waiting;
}

// SQLite's own busy timeout sleeps up to 100 ms between tries, so a
// program that just arrived often wins over one that has waited long:
// short, slightly random sleeps keep the turns fair among many writers.
int waitOnce(void*, int tries)
{
    thread_local QElapsedTimer waited;
    thread_local bool shown = false;
    if (tries == 0) {
        waited.start();
        shown = false;
    }
    const std::chrono::milliseconds elapsed(waited.elapsed());
    if (elapsed >= BusyWait::limit())
        return 0;
    if (!shown && elapsed >= shownAfter) {
        shown = true;
        if (notice())
            notice()();
    }
    const int ceiling = tries < 5 ? 1 + tries * 2 : 20;
    QThread::msleep(1 + QRandomGenerator::global()->bounded(ceiling));
    return 1;
}
}

std::chrono::milliseconds BusyWait::limit()
{
    static const std::chrono::milliseconds chosen = [] {
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("RAVARIVO_BUSY_SECONDS", &ok);
        return ok && seconds > 0 ? std::chrono::milliseconds(std::chrono::seconds(seconds))
                                 : std::chrono::milliseconds(defaultLimit);
    }();
    return chosen;
}

void BusyWait::setNotice(std::function<void()> waiting)
{
    notice() = std::move(waiting);
}

void BusyWait::install(sqlite3* connection)
{
    sqlite3_busy_handler(connection, waitOnce, nullptr);
}
