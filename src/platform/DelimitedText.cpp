/*
 * Splits a text into records of fields, numbering lines from 1, and throws an Error with the line
 * at the first fault. The TAB reader cuts the whole text at line feeds and then at TABs, while the
 * CSV reader walks it character by character with two flags for quoting. Both turn a final line
 * end into one more record with a single empty field.
 */
#include "platform/DelimitedText.h"

namespace {

QString withoutCr(QString line, int number)
{
    // Only one CR is taken off, so a line ending in two is still refused below.
    if (line.endsWith(u'\r'))
        line.chop(1);
    if (line.contains(u'\r'))
        throw DelimitedText::Error{DelimitedText::Fault::LoneCr, number};
    return line;
}

} // namespace

QString DelimitedText::message(const Error& error, const FaultTexts& texts)
{
    switch (error.fault) {
    case Fault::LoneCr:
        return texts.loneCr.arg(error.line);
    case Fault::LineBreakInField:
        return texts.lineBreakInField.arg(error.line);
    case Fault::BadQuotes:
        break;
    }
    return texts.badQuotes.arg(error.line);
}

QList<ListRecord> DelimitedText::tab(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    QList<ListRecord> records;
    for (int i = 0; i < lines.size(); ++i)
        records << ListRecord{i + 1, withoutCr(lines.at(i), i + 1).split(u'\t')};
    return records;
}

// Fields separated by commas; a field in double quotes may hold commas and
// quotes doubled. A line break inside a quoted field has no place in a
// payroll list, so it is refused rather than joined.
QList<ListRecord> DelimitedText::csv(const QString& text)
{
    QList<ListRecord> records;
    ListRecord record{1, {}};
    QString field;
    int line = 1;
    bool quoted = false;
    bool afterQuote = false;  // a quoted field has closed: only , or the line end may follow
    auto endField = [&] {
        record.fields << field;
        field.clear();
        afterQuote = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote is tested before a closing one: "a""b" in the text becomes a"b in
            // the field.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
                afterQuote = true;
            } else if (c == u'\n' || c == u'\r') {
                throw Error{Fault::LineBreakInField, line};
            } else {
                field += c;
            }
        } else if (c == u',') {
            endField();
        } else if (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')) {
            // CR LF counts as one line end, so its LF is skipped here.
            if (c == u'\r')
                ++i;
            endField();
            records << record;
            record = ListRecord{++line, {}};
        } else if (c == u'\r') {
            throw Error{Fault::LoneCr, line};
        } else if (afterQuote) {
            // Commas and line ends were handled above, so this is text after a closing quote, as
            // in "a"b.
            throw Error{Fault::BadQuotes, line};
        } else if (c == u'"') {
            // A quote may only open a field, so a"b is refused.
            if (!field.isEmpty())
                throw Error{Fault::BadQuotes, line};
            quoted = true;
        } else {
            field += c;
        }
    }
    if (quoted)
        throw Error{Fault::BadQuotes, line};
    // The last field has no separator after it to end it.
    endField();
    records << record;
    return records;
}
