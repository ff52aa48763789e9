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

// The reader's faults in the list's own words.
QList<ListRecord> listRecords(const QString& text, QList<ListRecord> (*read)(const QString&))
{
    try {
        return kept(read(text));
    } catch (const DelimitedText::Error& error) {
        throw Failure(DelimitedText::message(error, {EmployeeTexts::listHasLoneCr, EmployeeTexts::listLineBreakInField,
                                                     EmployeeTexts::listBadQuotes}));
    }
}

} // namespace

bool Utf8ListFile::hasBom(const QByteArray& bytes)
{
    return bytes.startsWith(bom);
}

QList<ListRecord> Utf8ListFile::tabRecords(const QByteArray& bytes)
{
    return listRecords(decoded(bytes), DelimitedText::tab);
}

QList<ListRecord> Utf8ListFile::csvRecords(const QByteArray& bytes)
{
    return listRecords(decoded(bytes), DelimitedText::csv);
}
