#include "employees/Utf8ListFile.h"

#include "employees/texts.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

const QByteArray bom("\xEF\xBB\xBF");

// The text of the file, refused at the first line that is not UTF-8.
QString decoded(const QByteArray& bytes)
{
    const QByteArray body = Utf8ListFile::hasBom(bytes) ? bytes.mid(bom.size()) : bytes;
    const QList<QByteArray> lines = body.split('\n');
    QStringList text;
    for (int i = 0; i < lines.size(); ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text << utf8.decode(lines.at(i));
        if (utf8.hasError())
            throw Failure(EmployeeTexts::listNotUtf8.arg(i + 1));
        if (lines.at(i).contains('\0'))
            throw Failure(EmployeeTexts::listHasNul.arg(i + 1));
    }
    return text.join(u'\n');
}

bool isBlank(const ListRecord& record)
{
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const QString& field) { return field.trimmed().isEmpty(); });
}

// What Big5 cannot hold would reach the bank as a wrong byte.
void checkFields(const ListRecord& record)
{
    for (const QString& field : record.fields) {
        if (!AnsiText::canEncode(field))
            throw Failure(EmployeeTexts::listNotBig5Character.arg(record.line));
        if (field.contains(u'\t'))  // the export's separator
            throw Failure(EmployeeTexts::listTabInQuotedField.arg(record.line));
    }
}

// A spreadsheet's list opens with a line naming its columns. An account
// field that is a word rather than ten digits cannot be an employee's, so a
// first line whose account field names the column is taken for the heading.
bool isHeading(const ListRecord& record)
{
    static const QStringList names{u"帳號"_qs, u"acno"_qs, u"account"_qs};
    return record.fields.size() >= 3 && names.contains(record.fields.at(2).trimmed(), Qt::CaseInsensitive);
}

QList<ListRecord> kept(const QList<ListRecord>& records)
{
    QList<ListRecord> result;
    bool first = true;
    for (const ListRecord& record : records) {
        if (isBlank(record))
            continue;
        checkFields(record);
        const bool heading = first && isHeading(record);
        first = false;
        if (!heading)
            result << record;
    }
    return result;
}

QString withoutCr(QString line, int number)
{
    if (line.endsWith(u'\r'))
        line.chop(1);
    if (line.contains(u'\r'))
        throw Failure(EmployeeTexts::listHasLoneCr.arg(number));
    return line;
}

} // namespace

bool Utf8ListFile::hasBom(const QByteArray& bytes)
{
    return bytes.startsWith(bom);
}

QList<ListRecord> Utf8ListFile::tabRecords(const QByteArray& bytes)
{
    const QStringList lines = decoded(bytes).split(u'\n');
    QList<ListRecord> records;
    for (int i = 0; i < lines.size(); ++i)
        records << ListRecord{i + 1, withoutCr(lines.at(i), i + 1).split(u'\t')};
    return kept(records);
}

// RFC 4180: fields separated by commas, a field in double quotes may hold
// commas and quotes doubled; records end with CR LF (a bare LF is taken too).
// A line break inside a quoted field has no place in an employee's data.
QList<ListRecord> Utf8ListFile::csvRecords(const QByteArray& bytes)
{
    const QString text = decoded(bytes);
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
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
                afterQuote = true;
            } else if (c == u'\n' || c == u'\r') {
                throw Failure(EmployeeTexts::listLineBreakInField.arg(line));
            } else {
                field += c;
            }
        } else if (c == u',') {
            endField();
        } else if (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')) {
            if (c == u'\r')
                ++i;
            endField();
            records << record;
            record = ListRecord{++line, {}};
        } else if (c == u'\r') {
            throw Failure(EmployeeTexts::listHasLoneCr.arg(line));
        } else if (afterQuote) {
            throw Failure(EmployeeTexts::listBadQuotes.arg(line));
        } else if (c == u'"') {
            if (!field.isEmpty())
                throw Failure(EmployeeTexts::listBadQuotes.arg(line));
            quoted = true;
        } else {
            field += c;
        }
    }
    if (quoted)
        throw Failure(EmployeeTexts::listBadQuotes.arg(line));
    endField();
    records << record;
    return kept(records);
}
