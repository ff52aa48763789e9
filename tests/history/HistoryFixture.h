#pragma once

#include "TestProgramFolder.h"

#include <QString>

// A few closed files, inserted as the cut-off leaves them, chosen to show the
// range rules: both ends of a range, two files on one day, one file with two
// descriptions, entries stored out of employee order, and a range whose sum
// passes the 32-bit limit.
QList<HistoryRow> sampleHistory();
int historyRowCount(const TestProgramFolder& folder, const QString& where = QStringLiteral("1=1"));
