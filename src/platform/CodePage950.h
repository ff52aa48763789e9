#pragma once

#include <QByteArray>
#include <QString>

// The converter behind AnsiText, one per operating system: Qt's ICU
// "windows-950" on Linux, the system's own code page 950 on Windows, which is
// what the bank's software reads.
namespace CodePage950 {
// Characters without a CP950 form become '?'; lost tells whether any did.
QByteArray encode(const QString& text, bool& lost);
// Bytes that are not CP950 text are replaced.
QString decode(const QByteArray& bytes);
// The same, telling whether any were.
QString decode(const QByteArray& bytes, bool& invalid);
}
