#pragma once

#include <QString>
#include <QVariant>

// How the register prints its values. An empty database value prints as
// nothing, so an entry whose employee was removed keeps blank columns.
namespace RegisterFormat {
// "00-0-0000000": ten digits as 2-1-7 with hyphens, shorter numbers padded
// with zeros, longer ones widen the first group. Text that is not a number
// prints as it is.
QString account(const QVariant& acno);
// "###,###,###,##0": digit groups of three, no decimals.
QString amount(const QVariant& value);
// "$###,###,###,##0": the sum, with the currency sign.
QString sum(qint64 value);
}
