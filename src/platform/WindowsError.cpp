/*
 * Turns a system error code into display text, or a numbered fallback when Windows has none.
 */
#include "platform/WindowsError.h"

#include <windows.h>

QString windowsReason(unsigned long error)
{
    wchar_t* text = nullptr;
    const DWORD size = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason = size > 0 ? QString::fromWCharArray(text, int(size)).trimmed()
                              : QStringLiteral("Windows error %1").arg(error);
    // The system allocated this buffer; after a failed lookup it is null, which LocalFree accepts.
    LocalFree(text);
    return reason;
}
