#pragma once

#include <QString>

// An amount as the grids and totals show it: whole units, digits grouped by
// thousands with commas (#,###,###,##0), e.g. 1,234,567.
QString formatAmount(qint64 amount);
