#pragma once

#include <QString>
#include <optional>

// Amounts are whole currency units. A typed amount may carry a sign, digit
// grouping and a zero decimal part ("1,500", "1500.00" are 1500); a fraction
// that is not zero, or anything that is not a number, is no amount.
std::optional<qint64> parseAmount(const QString& text);

// Why a typed amount cannot be stored: not a number, or outside
// 0..FieldLimits::maxAmount. Nothing when it can.
std::optional<QString> amountRefusal(const QString& text);

// The grids', labels' and register's form "#,###,###,##0": digit grouping
// with commas, no decimals, whatever the locale of the machine.
QString formatAmount(qint64 amount);
