/*
 * Converts between QString and code page 950 through the Windows API. Each conversion calls the
 * API twice, first without a buffer to learn the size, then to fill one of exactly that size.
 * Decoding is strict first, and only on failure repeated with the system's replacements.
 */
#include "platform/CodePage950.h"

#include <windows.h>

namespace {

constexpr UINT kCodePage = 950;

QString toText(const QByteArray& bytes, DWORD flags)
{
    const int size = MultiByteToWideChar(kCodePage, flags, bytes.constData(), int(bytes.size()), nullptr, 0);
    // Strict flags give 0 for bytes that are not valid, so an empty result is how decode learns of
    // them.
    if (size <= 0)
        return {};
    QString text(size, Qt::Uninitialized);
    MultiByteToWideChar(kCodePage, flags, bytes.constData(), int(bytes.size()),
                        reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

} // namespace

QByteArray CodePage950::encode(const QString& text, bool& lost)
{
    lost = false;
    if (text.isEmpty())
        return {};
    // On Windows wchar_t is 16 bits wide, as QString's units are, so the text is passed without a
    // copy.
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    // No best fit: a character without its own Big5 form is reported, never
    // written as a look-alike.
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), nullptr, 0,
                                         "?", &usedDefault);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), bytes.data(), size, "?",
                        &usedDefault);
    lost = usedDefault || size <= 0;
    return bytes;
}

QString CodePage950::decode(const QByteArray& bytes)
{
    bool invalid = false;
    return decode(bytes, invalid);
}

QString CodePage950::decode(const QByteArray& bytes, bool& invalid)
{
    invalid = false;
    // Empty input must leave here, or toText's empty result would count as invalid.
    if (bytes.isEmpty())
        return {};
    const QString text = toText(bytes, MB_ERR_INVALID_CHARS);
    if (!text.isEmpty())
        return text;
    // The system's replacement, marked as such.
    invalid = true;
    QString replaced = toText(bytes, 0);
    return replaced.isEmpty() ? QString(QChar::ReplacementCharacter) : replaced;
}
