#pragma once

#include <QString>

// An account number the bank's rule accepts, a different one for each n
// below a million: "124", n in six digits, and the check digit of the
// general weights (3, 7, 9 over the first nine digits).
inline QString validAccount(int n)
{
    const QString base = QStringLiteral("124%1").arg(n, 6, 10, QChar(u'0'));
    static constexpr int kWeights[] = {3, 7, 9};
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += kWeights[i % 3] * base.at(i).digitValue();
    return base + QString::number(sum % 10);
}
