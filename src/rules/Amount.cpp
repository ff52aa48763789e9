#include "rules/Amount.h"

#include <QLocale>
#include <QRegularExpression>

std::optional<qint64> parseAmount(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^([+-]?)(\d{1,3}(?:,\d{3})+|\d+)(?:\.0*)?$)"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured(2);
    digits.remove(u',');
    bool ok = false;
    const qint64 value = (match.captured(1) + digits).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString formatAmount(qint64 amount)
{
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions({});
    return grouped.toString(amount);
}
