#pragma once

#include <QString>

// An amount as grids, totals and the register show it: whole units, digits
// grouped by thousands with commas ("#,###,###,##0"), e.g. 1,234,567.
QString formatAmount(qint64 amount);
