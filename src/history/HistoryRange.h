#pragma once

#include <QDate>

// The date range of the last history query; the history view, its deletion
// and the disk output dialog work on it.
struct HistoryRange {
    QDate start;
    QDate end;
};
