/*
 * Reads typed amounts and writes amounts with grouping. Reading first checks the form and then
 * takes the value, so a refusal can tell text that is no number from a number out of range.
 */
#include "rules/Amount.h"

#include "platform/FieldLimits.h"
#include "rules/texts.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

struct WrittenNumber {
    bool negative = false;
    QString digits;  // without grouping or leading zeros, "0" for zero
};

std::optional<WrittenNumber> readNumber(const QString& text)
{
    // Grouping is strict: "1,500.00" gives 1500, while "1,50" and "1.5" do not match.
    static const QRegularExpression form(
        QStringLiteral(R"(^([+-]?)(\d{1,3}(?:,\d{3})+|\d+)(?:\.0*)?$)"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured(2);
    digits.remove(u',');
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // "-0" counts as plain zero, so it is not refused as negative.
    return WrittenNumber{match.captured(1) == u"-" && digits != u"0", digits};
}

std::optional<qint64> valueOf(const WrittenNumber& number)
{
    bool ok = false;
    const qint64 value = number.digits.toLongLong(&ok);
    // Fails when the digits overflow 64 bits.
    if (!ok)
        return std::nullopt;
    return number.negative ? -value : value;
}

} // namespace

std::optional<qint64> parseAmount(const QString& text)
{
    const auto number = readNumber(text);
    if (!number)
        return std::nullopt;
    return valueOf(*number);
}

std::optional<QString> amountRefusal(const QString& text)
{
    const auto number = readNumber(text);
    if (!number)
        return RulesTexts::BadAmount;
    // Twenty digits are as far out of range as eleven, not a bad number.
    const auto value = valueOf(*number);
    if (number->negative || !value || *value > FieldLimits::maxAmount)
        return RulesTexts::AmountOutOfRange;
    return std::nullopt;
}

QString formatAmount(qint64 amount)
{
    QLocale grouped = QLocale::c();
    // The C locale leaves out group separators by default; clearing the options brings them back.
    grouped.setNumberOptions({});
    return grouped.toString(amount);
}
