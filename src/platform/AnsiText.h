#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The code page of every text file the program reads or writes (registry,
// run log, employee list, bank file): Big5 as Windows code page 950.
// This is the only place that names the code page.
class AnsiText {
public:
    // Characters without a CP950 form become '?'.
    static QByteArray encode(const QString& text);
    // Nothing when any character has no CP950 form, so a caller can refuse
    // instead of writing a wrong byte.
    static std::optional<QByteArray> encodeExact(const QString& text);
    static bool canEncode(const QString& text);
    static QString decode(const QByteArray& bytes);
    // Nothing when the bytes are not CP950 text, so a reader can refuse
    // instead of keeping a replacement character.
    static std::optional<QString> decodeExact(const QByteArray& bytes);
};
