#include "platform/AnsiText.h"

#include "platform/CodePage950.h"

#include <algorithm>

QByteArray AnsiText::encode(const QString& text)
{
    bool lost = false;
    return CodePage950::encode(text, lost);
}

std::optional<QByteArray> AnsiText::encodeExact(const QString& text)
{
    // ASCII is itself in CP950 (account numbers, most memos): no converter.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    bool lost = false;
    QByteArray bytes = CodePage950::encode(text, lost);
    // A round trip shows what a converter substituted without saying so.
    if (lost || decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

bool AnsiText::canEncode(const QString& text)
{
    return encodeExact(text).has_value();
}

QString AnsiText::decode(const QByteArray& bytes)
{
    return CodePage950::decode(bytes);
}

std::optional<QString> AnsiText::decodeExact(const QByteArray& bytes)
{
    bool invalid = false;
    const QString text = CodePage950::decode(bytes, invalid);
    if (invalid || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    // The code page passes the lone bytes 0x80 and 0xFF through as U+0080
    // and U+F8F8; neither is a character of Big5 text.
    for (const QChar c : text)
        if ((c.unicode() >= 0x80 && c.unicode() <= 0x9F) || c.unicode() == 0xF8F8)
            return std::nullopt;
    return text;
}
