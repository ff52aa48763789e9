#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The limits of every value the clerk types, in one place: the dialogs take
// their box lengths from here, the grids and the batch tool their checks.
namespace FieldLimits {

// Employee numbers and account numbers: the dialogs' boxes, and what every
// other way in (the batch tool, the employee list) is held to.
inline constexpr int idLength = 10;
inline constexpr int acnoLength = 10;
inline bool fitsIdLength(const QString& id) { return id.size() <= idLength; }
// %1 names the field, %2 its length.
inline const QString tooLongRefused = QStringLiteral("%1不可超過 %2 個字元!!");

// A company's name, address, telephone and note, as the registry keeps them.
inline constexpr int companyTextLength = 100;

// Amounts are whole and not negative, and fit the bank record's field of ten
// digits. The entry dialog's own box stays at nine characters.
inline constexpr qint64 maxAmount = 9'999'999'999;
inline constexpr int amountBoxLength = 9;

// TAB, CR and LF would split a line of the employee list or a record of a
// file, so no text that a file carries may hold one.
bool fitsOneLine(const QString& text);

// %1 names the field.
inline const QString lineBreakRefused = QStringLiteral("%1不可含有 TAB 或換行字元!!");

// a + b, nothing when the sum leaves 64 bits.
std::optional<qint64> checkedAdd(qint64 a, qint64 b);

}
