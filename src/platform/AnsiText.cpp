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
