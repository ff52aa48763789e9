/*
 * Reads the cells of a workbook's first sheet straight from the XML parts in its zip archive. The
 * shared strings are loaded first because cells refer to them by number; then the workbook's list
 * and relationships lead to the sheet's part, which is read row by row. Workbook owns the archive
 * and words each refusal with the sheet's name. The XML helpers share one reader and depend on
 * where it stands: each must consume its element to the end before the caller reads on.
 */
#include "sheets/XlsxSheet.h"

#include "platform/Failure.h"
#include "sheets/texts.h"

#include <QXmlStreamReader>
#include <zip.h>

#include <memory>

namespace {

// Discarding closes the archive without writing anything back, and frees the source it was opened
// from.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

class Workbook {
public:
    Workbook(const QByteArray& bytes, QString name) : m_bytes(bytes), m_name(std::move(name))
    {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 leaves the buffer ours: libzip neither copies nor frees it, so m_bytes must stay
        // unchanged while the archive is open.
        zip_source_t* source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
        if (source) {
            m_archive.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
            // The archive takes over the source only when opening succeeds; after a failure it is
            // still ours to free.
            if (!m_archive)
                zip_source_free(source);
        }
        if (!m_archive) {
            // The message belongs to the error object, so it is copied before zip_error_fini.
            const QString reason = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            throw Failure(SheetTexts::notXlsx.arg(m_name, reason));
        }
        zip_error_fini(&error);
    }

    bool has(const QString& part) const
    {
        return zip_name_locate(m_archive.get(), part.toUtf8().constData(), 0) >= 0;
    }

    QByteArray part(const QString& part) const
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        const QByteArray name = part.toUtf8();
        if (zip_stat(m_archive.get(), name.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            refuse(SheetTexts::xlsxPartMissing.arg(part));
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(m_archive.get(), name.constData(), 0),
                                                               zip_fclose);
        if (!file)
            refuse(QString::fromUtf8(zip_strerror(m_archive.get())));
        QByteArray content(qsizetype(stat.size), Qt::Uninitialized);
        // The buffer starts uninitialized, so a part that yields fewer bytes than its stated size
        // is refused and not returned half filled.
        if (zip_fread(file.get(), content.data(), stat.size) != zip_int64_t(stat.size))
            refuse(QString::fromUtf8(zip_file_strerror(file.get())));
        return content;
    }

    [[noreturn]] void refuse(const QString& reason) const { throw Failure(SheetTexts::notXlsx.arg(m_name, reason)); }

private:
    // Declared before m_archive so that it is destroyed after it.
    QByteArray m_bytes;  // the archive reads from these
    QString m_name;
    Archive m_archive;
};

// The text of an element's <t> descendants, leaving out phonetic runs;
// the reader stands on the element's start and ends on its end.
QString textOf(QXmlStreamReader& xml)
{
    QString text;
    // Depth 1 is the element itself. readElementText takes a <t> up to its end tag, so that tag
    // never reaches the count; for <si><r><t>A</t></r><r><t>B</t></r></si> depth goes 1, 2, 1, 2,
    // 1, 0 and the text is AB.
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"t" && phonetic == 0) {
                text += xml.readElementText();
                continue;
            }
            ++depth;
            phonetic += xml.name() == u"rPh";
        } else if (xml.isEndElement()) {
            --depth;
            phonetic -= xml.name() == u"rPh";
        }
    }
    return text;
}

// atEnd is also true after an XML error, so a reading loop that ran out must come here; otherwise
// a damaged part would pass for a shorter one.
void refuseIfBroken(const QXmlStreamReader& xml, const Workbook& book, const QString& part)
{
    if (xml.hasError())
        book.refuse(part + QStringLiteral(": ") + xml.errorString());
}

QStringList sharedStrings(const Workbook& book)
{
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    QStringList strings;
    // A workbook without shared texts may lack this part; a cell that still refers to one is
    // refused in cellText.
    if (!book.has(part))
        return strings;
    QXmlStreamReader xml(book.part(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings << textOf(xml);
    }
    refuseIfBroken(xml, book, part);
    return strings;
}

// The part of the workbook's first sheet, through the workbook's own list
// and its relationships.
QString firstSheetPart(const Workbook& book)
{
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    QString relation;
    QXmlStreamReader workbook(book.part(workbookPart));
    // The first sheet listed need not be sheet1.xml, so the part's name is looked up and not
    // assumed.
    while (!workbook.atEnd() && relation.isEmpty()) {
        workbook.readNext();
        if (workbook.isStartElement() && workbook.name() == u"sheet") {
            for (const QXmlStreamAttribute& attribute : workbook.attributes())
                if (attribute.name() == u"id" && attribute.prefix() == u"r")
                    relation = attribute.value().toString();
        }
    }
    refuseIfBroken(workbook, book, workbookPart);
    if (relation.isEmpty())
        book.refuse(SheetTexts::xlsxPartMissing.arg(QStringLiteral("sheet")));
    const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    QXmlStreamReader rels(book.part(relsPart));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == u"Relationship"
            && rels.attributes().value(QStringLiteral("Id")) == relation) {
            QString target = rels.attributes().value(QStringLiteral("Target")).toString();
            if (target.startsWith(u'/'))
                return target.mid(1);
            return u"xl/"_qs + target;
        }
    }
    refuseIfBroken(rels, book, relsPart);
    book.refuse(SheetTexts::xlsxPartMissing.arg(relation));
}

// "C12" -> column 2 (from 0); -1 when the reference has no letters.
int columnOf(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        // Letters count as digits from 1 to 26: AA gives 1 * 26 + 1 = 27, so column 26, right
        // after Z at 25.
        column = column * 26 + (c.unicode() - u'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

// A number as its shortest exact text: 36500 rather than 36500.0 or 3.65E+4.
QString numberText(const QString& stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok)
        return stored.trimmed();
    // Fifteen digits drop the noise of binary fractions: 0.1 is 0.10000000000000001 at 17 digits
    // and 0.1 at 15.
    return QString::number(value, 'g', 17).contains(u'e') ? QString::number(value, 'f', 0)
                                                           : QString::number(value, 'g', 15);
}

QString cellText(QXmlStreamReader& xml, const QString& type, const QStringList& strings, const Workbook& book)
{
    QString value;
    // The loop ends on the cell's own end tag. A formula is skipped and its last stored result in
    // <v> is used.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v")
            value = xml.readElementText();
        else if (xml.name() == u"is")
            value = textOf(xml);
        else
            xml.skipCurrentElement();
    }
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= strings.size())
            book.refuse(SheetTexts::xlsxPartMissing.arg(u"sharedStrings #"_qs + value));
        return strings.at(index);
    }
    if (type == u"inlineStr" || type == u"str" || type == u"e")
        return value;
    if (type == u"b")
        return value == u"1" ? u"TRUE"_qs : u"FALSE"_qs;
    // Styles are not read, so a date cell comes out as its serial number.
    return value.isEmpty() ? value : numberText(value);
}

} // namespace

bool XlsxSheet::looksLikeXlsx(const QByteArray& bytes)
{
    // This is how a zip archive with entries begins. Another kind of zip passes too, and is
    // refused once a workbook part is looked for.
    return bytes.startsWith("PK\x03\x04");
}

QList<ListRecord> XlsxSheet::rows(const QByteArray& bytes, const QString& name)
{
    const Workbook book(bytes, name);
    const QStringList strings = sharedStrings(book);
    const QString part = firstSheetPart(book);
    QXmlStreamReader xml(book.part(part));
    QList<ListRecord> rows;
    int nextRow = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"row")
            continue;
        ListRecord row{xml.attributes().value(QStringLiteral("r")).toInt(), {}};
        // The row number is optional and toInt gives 0 without it; such a row follows the one
        // before. After a row numbered 5 it becomes 6.
        if (row.line <= 0)
            row.line = nextRow;
        nextRow = row.line + 1;
        int nextColumn = 0;
        while (xml.readNextStartElement()) {
            if (xml.name() != u"c") {
                xml.skipCurrentElement();
                continue;
            }
            const int found = columnOf(xml.attributes().value(QStringLiteral("r")));
            const int column = found < 0 ? nextColumn : found;
            const QString type = xml.attributes().value(QStringLiteral("t")).toString();
            const QString text = cellText(xml, type, strings, book);
            // Empty cells may be left out of the XML. With only A and C stored, the row is padded
            // to three fields and B stays empty, so fields keep their columns.
            while (row.fields.size() <= column)
                row.fields << QString();
            row.fields[column] = text;
            nextColumn = column + 1;
        }
        rows << row;
    }
    refuseIfBroken(xml, book, part);
    return rows;
}
