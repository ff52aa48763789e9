#pragma once

#include <QSqlDatabase>

// How far (in percent of the last bank file's figure) an amount or a total
// may differ before the review of a run names it; a company setting.
namespace ReviewPercent {
constexpr int kLeast = 1;
constexpr int kMost = 1000;

int of(const QSqlDatabase& db);
void set(const QSqlDatabase& db, int percent);
}
