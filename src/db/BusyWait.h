#pragma once

#include <chrono>
#include <functional>

struct sqlite3;

// How a writer waits for another program holding the company file's lock:
// as long as a clerk would wait for a colleague (two minutes, or
// RAVARIVO_BUSY_SECONDS), polling often enough that many waiting programs
// all get their turn. A wait that lasts is shown through the notice the
// desktop program sets; only when the limit passes does the statement fail
// as busy, with nothing changed.
namespace BusyWait {
std::chrono::milliseconds limit();
// Called once per wait, on the waiting thread, when the wait starts to
// show; the desktop program tells the clerk.
void setNotice(std::function<void()> waiting);
// Makes the connection wait this way.
void install(sqlite3* connection);
}
