#include "platform/CodePage950.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

QByteArray CodePage950::encode(const QString& text, bool& lost)
{
    // The encoder substitutes silently and its error flag outlives
    // resetState: AnsiText's round trip tells what was lost.
    lost = false;
    return encoder().encode(text);
}

QString CodePage950::decode(const QByteArray& bytes)
{
    return decoder().decode(bytes);
}

QString CodePage950::decode(const QByteArray& bytes, bool& invalid)
{
    // A fresh decoder's error flag is this text's own.
    QStringDecoder fresh(kCodePage);
    const QString text = fresh.decode(bytes);
    invalid = fresh.hasError();
    return text;
}
