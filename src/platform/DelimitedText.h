#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One record of a delimited text: its fields and the line it starts on, from 1.
struct ListRecord {
    int line = 0;
    QStringList fields;
};

// Text files of fields as spreadsheet programs save them: TAB-separated
// lines, or CSV with quotes as RFC 4180 has them. Line ends are LF or CR LF.
// A fault throws DelimitedText::Error; each reader names it in its own words.
namespace DelimitedText {
enum class Fault { LoneCr, LineBreakInField, BadQuotes };
struct Error {
    Fault fault;
    int line;
};
// Each reader's words for the faults, each with %1 for the line.
struct FaultTexts {
    QString loneCr;
    QString lineBreakInField;
    QString badQuotes;
};
QString message(const Error& error, const FaultTexts& texts);

QList<ListRecord> tab(const QString& text);
QList<ListRecord> csv(const QString& text);
}
