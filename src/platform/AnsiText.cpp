#include "platform/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

constexpr const char* kCodePage = "windows-950";

// One converter pair per thread, made once: building one costs more than
// converting a bank record. Each use starts from a clean state.
QStringEncoder& encoder()
{
    thread_local QStringEncoder converter(kCodePage);
    Q_ASSERT(converter.isValid());
    converter.resetState();
    return converter;
}

QStringDecoder& decoder()
{
    thread_local QStringDecoder converter(kCodePage);
    Q_ASSERT(converter.isValid());
    converter.resetState();
    return converter;
}

} // namespace

QByteArray AnsiText::encode(const QString& text)
{
    return encoder().encode(text);
}

std::optional<QByteArray> AnsiText::encodeExact(const QString& text)
{
    // ASCII is itself in CP950 (account numbers, most memos): no converter.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    QByteArray bytes = encoder().encode(text);
    // The encoder substitutes silently; a round trip shows what was lost.
    // (Its error flag outlives resetState, so the round trip alone decides.)
    if (decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

bool AnsiText::canEncode(const QString& text)
{
    return encodeExact(text).has_value();
}

QString AnsiText::decode(const QByteArray& bytes)
{
    return decoder().decode(bytes);
}

std::optional<QString> AnsiText::decodeExact(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    // The converter passes the lone bytes 0x80 and 0xFF through as U+0080
    // and U+F8F8; neither is a character of Big5 text.
    for (const QChar c : text)
        if ((c.unicode() >= 0x80 && c.unicode() <= 0x9F) || c.unicode() == 0xF8F8)
            return std::nullopt;
    return text;
}
