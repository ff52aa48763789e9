#include "employees/EmployeeListFile.h"

#include "employees/EmployeeStore.h"
#include "employees/texts.h"
#include "employees/Utf8ListFile.h"
#include "folder/OutputTarget.h"
#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"
#include "platform/JoinPath.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <algorithm>

namespace {

bool isAccountNumber(const QString& field)
{
    static const QRegularExpression tenDigits(QStringLiteral("^\\d{10}$"));
    return tenDigits.match(field).hasMatch();
}

bool isCjk(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

// A UTF-8 file decodes as Big5 without a fault more often than not, into
// nonsense; so one that reads as UTF-8 with Chinese in it is taken for what
// it is. Big5 Chinese hardly ever makes valid UTF-8.
void refuseUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        throw Failure(EmployeeTexts::listHasBom);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i)
        if (std::any_of(lines.at(i).begin(), lines.at(i).end(), isCjk))
            throw Failure(EmployeeTexts::listIsUtf8.arg(i + 1));
}

} // namespace

QByteArray EmployeeListFile::format(const QList<Employee>& employees)
{
    QByteArray bytes;
    QStringList unfit;
    for (const Employee& e : employees) {
        const QString line = e.id + u'\t' + e.name + u'\t' + e.acno;
        // A '?' in place of a name or number would reach the bank as a wrong byte.
        if (const auto encoded = AnsiText::encodeExact(line))
            bytes += *encoded + "\r\n";
        else
            unfit << e.id + u' ' + e.name;
    }
    if (!unfit.isEmpty())
        throw Failure(EmployeeTexts::notBig5 + u'\n' + unfit.join(u'\n'));
    return bytes;
}

QList<ListedEmployee> EmployeeListFile::parseLines(const QString& text)
{
    // Views of the text, so only the fields are copied out of it.
    QList<ListRecord> records;
    int number = 0;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        ++number;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields;
        for (const QStringView field : QStringTokenizer(line, u'\t'))
            fields << field.toString();
        records << ListRecord{number, fields};
    }
    return listed(records, u'\t');
}

QList<ListedEmployee> EmployeeListFile::listed(const QList<ListRecord>& records, QChar separator)
{
    QList<ListedEmployee> employees;
    for (const ListRecord& record : records) {
        const QStringList& fields = record.fields;
        if (fields.size() < 3)
            throw Failure(EmployeeTexts::tooFewFields.arg(record.line).arg(fields.join(separator)));
        // A TAB inside a name pushes the account number out of its column.
        if (separator == u'\t' && fields.size() > 3 && !isAccountNumber(fields.at(2))
            && std::any_of(fields.begin() + 3, fields.end(), isAccountNumber))
            throw Failure(EmployeeTexts::listTabInField.arg(record.line));
        if (!FieldLimits::fitsIdLength(fields.at(0)))
            throw Failure(EmployeeTexts::listIdTooLong.arg(record.line).arg(FieldLimits::idLength).arg(fields.at(0)));
        employees << ListedEmployee{record.line, {fields.at(0), fields.at(1), fields.at(2)}};
    }
    return employees;
}

QList<ListedEmployee> EmployeeListFile::read(const QString& path, ListFormat format)
{
    // Never an empty list from a mistyped name.
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        throw Failure(EmployeeTexts::noSuchFile.arg(shownPath(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(EmployeeTexts::cannotRead.arg(shownPath(path), file.errorString()));
    return parse(file.readAll(), format);
}

QList<ListedEmployee> EmployeeListFile::parse(const QByteArray& bytes)
{
    refuseUtf8(bytes);
    // A clean list (no NUL, every CR ending its line) is decoded whole:
    // that is exactly its lines decoded one by one.
    if (!bytes.contains('\0') && bytes.count('\r') == bytes.count("\r\n")) {
        if (const auto whole = AnsiText::decodeExact(QByteArray(bytes).replace("\r\n", "\n")))
            return parseLines(*whole);
    }
    // Otherwise line by line, so the first fault is named with its line.
    QList<QByteArray> raw = bytes.split('\n');  // no Big5 byte pair holds LF or CR
    QStringList lines;
    for (int i = 0; i < raw.size(); ++i) {
        QByteArray& line = raw[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\0'))
            throw Failure(EmployeeTexts::listHasNul.arg(i + 1));
        if (line.contains('\r'))
            throw Failure(EmployeeTexts::listHasLoneCr.arg(i + 1));
        const auto text = AnsiText::decodeExact(line);
        if (!text)
            throw Failure(EmployeeTexts::listNotBig5.arg(i + 1));
        lines << *text;
    }
    return parseLines(lines.join(u'\n'));
}

QList<ListedEmployee> EmployeeListFile::parse(const QByteArray& bytes, ListFormat format)
{
    if (format == ListFormat::Detect && Utf8ListFile::hasBom(bytes))
        format = bytes.left(bytes.indexOf('\n')).contains('\t') ? ListFormat::Utf8Tab : ListFormat::Utf8Csv;
    switch (format) {
    case ListFormat::Utf8Tab:
        return listed(Utf8ListFile::tabRecords(bytes), u'\t');
    case ListFormat::Utf8Csv:
        return listed(Utf8ListFile::csvRecords(bytes), u',');
    case ListFormat::Detect:
    case ListFormat::Big5Tab:
        break;
    }
    return parse(bytes);
}

std::optional<ListFormat> EmployeeListFile::formatNamed(const QString& name)
{
    static const QList<std::pair<QString, ListFormat>> names{{u"auto"_qs, ListFormat::Detect},
                                                             {u"big5"_qs, ListFormat::Big5Tab},
                                                             {u"utf8"_qs, ListFormat::Utf8Tab},
                                                             {u"csv"_qs, ListFormat::Utf8Csv}};
    for (const auto& [known, format] : names) {
        if (known == name)
            return format;
    }
    return std::nullopt;
}

QString EmployeeListFile::exportTo(const EmployeeStore& store, const QString& folder, const QString& programFolder)
{
    const QString path = joinPath(folder, EmployeeTexts::exportFileName);
    OutputTarget::check(path, programFolder);
    WholeFile::write(path, format(store.inTableOrder()));
    return path;
}

QList<ListedEmployee> EmployeeListFile::importFrom(EmployeeStore& store, const QString& path, ListFormat format)
{
    const QList<ListedEmployee> listed = read(path, format);
    replaceWith(store, listed);
    return listed;
}

void EmployeeListFile::replaceWith(EmployeeStore& store, const QList<ListedEmployee>& listed)
{
    QList<Employee> employees;
    for (const ListedEmployee& l : listed)
        employees << l.employee;
    store.replaceAll(employees);
}
