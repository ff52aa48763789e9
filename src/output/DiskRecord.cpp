#include "output/DiskRecord.h"

#include "output/diskTexts.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kFieldBytes = 10;

// Only the space counts as a blank, as in the bank's format.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QByteArray padded(QByteArray field)
{
    return field.leftJustified(kFieldBytes, ' ');
}

std::optional<qint64> wholeAmount(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::Double) {
        const double amount = value.toDouble();
        if (amount != std::trunc(amount) || std::fabs(amount) >= 1e18)
            return std::nullopt;
        return static_cast<qint64>(amount);
    }
    bool ok = false;
    const qint64 amount = trimBlanks(value.toString()).toLongLong(&ok);
    return ok ? std::optional(amount) : std::nullopt;
}

QByteArray accountField(const DiskEntry& entry)
{
    const QString account = trimBlanks(entry.account.toString()).left(kFieldBytes);
    const auto bytes = AnsiText::encodeExact(account);
    if (!bytes || bytes->size() != account.size())
        throw Failure(DiskTexts::kAccountRefused.arg(entry.fileno, entry.employeeId, entry.account.toString()));
    return padded(*bytes);
}

int widthOf(QChar c)
{
    return c.unicode() < 0x80 ? 1 : 2;
}

// The field cut from one encoding of the characters that can reach it (ten
// at most), when they all encode, ASCII to one byte and every other to two:
// then it is the field the character by character cut below gives.
std::optional<QByteArray> memoInOnePass(const QString& memo)
{
    const QString head = memo.left(kFieldBytes);
    if (std::any_of(head.begin(), head.end(), [](QChar c) { return c.isSurrogate(); }))
        return std::nullopt;
    const auto bytes = AnsiText::encodeExact(head);
    qsizetype widths = 0;
    for (const QChar c : head)
        widths += widthOf(c);
    if (!bytes || bytes->size() != widths)
        return std::nullopt;
    qsizetype used = 0;
    for (const QChar c : head) {
        if (used + widthOf(c) > kFieldBytes)
            break;
        used += widthOf(c);
    }
    return bytes->left(used);
}

// Cut after 10 bytes; a double-byte character that would be split leaves a
// blank instead, so the field stays 10 bytes and no half character is sent.
QByteArray memoField(const DiskEntry& entry)
{
    const QString memo = trimBlanks(entry.memo.toString());
    if (const auto field = memoInOnePass(memo))
        return padded(*field);
    QByteArray field;
    for (const char32_t codePoint : memo.toUcs4()) {
        if (field.size() == kFieldBytes)
            break;
        const auto bytes = AnsiText::encodeExact(QString::fromUcs4(&codePoint, 1));
        if (!bytes)
            throw Failure(DiskTexts::kMemoRefused.arg(entry.fileno, entry.employeeId, entry.memo.toString()));
        if (field.size() + bytes->size() > kFieldBytes)
            break;
        field += *bytes;
    }
    return padded(field);
}

} // namespace

DiskRecord::DiskRecord(const DiskEntry& entry)
{
    const auto amount = wholeAmount(entry.amount);
    const QByteArray amountText = amount ? QByteArray::number(*amount) : QByteArray();
    if (!amount || *amount < 0 || amountText.size() > kFieldBytes)
        throw Failure(DiskTexts::kAmountRefused.arg(entry.fileno, entry.employeeId, entry.amount.toString()));
    m_amount = *amount;

    m_bytes.reserve(kLineBytes);
    m_bytes += accountField(entry);
    m_bytes += amountText.rightJustified(kFieldBytes, '0');
    m_bytes += "192";
    m_bytes += QByteArray(11, ' ');
    m_bytes += memoField(entry);
    m_bytes += QByteArray(15, ' ');
    m_bytes += "\r\n";
}
