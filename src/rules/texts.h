#pragma once

#include <QString>

// The texts of the rules more than one room reads, shown by both front ends
// and asserted by the tests.
namespace RulesTexts {
inline const QString BadAmount = QStringLiteral("請輸入正確數字!!");
// The bank record holds ten digits; a negative amount pays nobody.
inline const QString AmountOutOfRange = QStringLiteral("金額須在 0 至 9,999,999,999 之間!!");
}
