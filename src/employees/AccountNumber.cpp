/*
 * Tests a typed account number in stages: its form, then a rewrite of certain prefixes, then one
 * weighted sum picked by the leading digits. A number beginning with 05 that fails gets a second
 * sum. Nothing is reported beyond pass or fail, and the rewritten number is not handed back.
 */
#include "employees/AccountNumber.h"

#include <array>

namespace {

struct PrefixRewrite {
    const char16_t* typed;
    const char16_t* becomes;
};

// Tested in this order; the first match replaces the prefix.
constexpr std::array<PrefixRewrite, 6> kPrefixes{{
    {u"05101", u"17100"},
    {u"05190", u"17190"},
    {u"05290", u"17200"},
    {u"05390", u"17300"},
    {u"05490", u"17400"},
    {u"052083", u"172080"},
}};

// Each replacement is as long as what it replaces, so ten digits stay ten: 0510112345 becomes
// 1710012345.
QString normalised(const QString& acno)
{
    for (const PrefixRewrite& row : kPrefixes) {
        const QString typed = QString::fromUtf16(row.typed);
        if (acno.startsWith(typed))
            return QString::fromUtf16(row.becomes) + acno.mid(typed.size());
    }
    return acno;
}

bool isTenDigits(const QString& text)
{
    if (text.size() != 10)
        return false;
    bool anyNonZero = false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        anyNonZero = anyNonZero || c != u'0';
    }
    // Ten zeros would otherwise pass, since their weighted sum is 0 and so is the check digit.
    return anyNonZero;
}

} // namespace

bool CheckAccountNumber(const QString& acno)
{
    if (!isTenDigits(acno))
        return false;

    const QString n = normalised(acno);
    std::array<int, 11> c{};  // c[1] .. c[10]
    for (int i = 1; i <= 10; ++i)
        c[i] = n.at(i - 1).unicode() - u'0';

    const int A = c[1] * 10 + c[2];
    const int K = c[3];
    const int T = n.mid(3).toInt();
    const bool aOr = (A == 1 || A == 21);
    const bool bOr = (A == 1 || A == 22);
    const bool kIs2or3 = (K == 2 || K == 3);

    bool passes = false;
    // For 0126123454, S is 3+14+3+12+35+9 = 76, and the final 4 brings it to 80.
    if (c[4] == 6 && aOr && kIs2or3) {
        const int S = 3 * c[5] + 7 * c[6] + c[7] + 3 * c[8] + 7 * c[9] + 9;
        passes = (S + c[10]) % 10 == 0;
    } else if (c[4] == 7 && bOr && kIs2or3 && c[5] == 8) {
        const int S = 7 * c[6] + c[7] + 3 * c[8] + 7 * c[9] + 5;
        passes = (S + c[10]) % 10 == 0;
    } else if (c[4] == 7 && bOr && kIs2or3) {
        const int S = 3 * c[5] + 7 * c[6] + c[7] + 3 * c[8] + 7 * c[9] + 2;
        passes = (S + c[10]) % 10 == 0;
    } else if (K == 1 && T > 9000059 && T < 9100000) {
        const int W = 3 * (c[1] + c[7]) + 7 * (c[2] + c[5] + c[8]) + 9 * (c[3] + c[6] + c[9]);
        passes = W % 10 == c[10];
    } else {
        // Here the sum's last digit is itself the check digit: 1234567893 gives 36+105+162 = 303.
        const int W = 3 * (c[1] + c[4] + c[7]) + 7 * (c[2] + c[5] + c[8]) + 9 * (c[3] + c[6] + c[9]);
        passes = W % 10 == c[10];
    }
    if (passes)
        return true;

    // Numbers that begin with 05 and matched no rewrite get one more try, as
    // if they began with 12.
    if (A == 5) {
        // 0500000007 fails above with 35, but counted as 12 it gives 3+14 = 17 and passes.
        const int W = 3 * (1 + c[4] + c[7]) + 7 * (2 + c[5] + c[8]) + 9 * (c[3] + c[6] + c[9]);
        return W % 10 == c[10];
    }
    return false;
}
