#include "platform/AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kCodePage = "windows-950";
}

QByteArray AnsiText::encode(const QString& text)
{
    QStringEncoder encoder(kCodePage);
    Q_ASSERT(encoder.isValid());
    return encoder.encode(text);
}

std::optional<QByteArray> AnsiText::encodeExact(const QString& text)
{
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(text);
    // The encoder substitutes silently; a round trip shows what was lost.
    if (encoder.hasError() || decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

bool AnsiText::canEncode(const QString& text)
{
    return encodeExact(text).has_value();
}

QString AnsiText::decode(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    Q_ASSERT(decoder.isValid());
    return decoder.decode(bytes);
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
