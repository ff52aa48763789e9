/*
 * Reads a sheet in whichever form it comes, judging by its bytes and not by the file's extension.
 * A workbook goes to XlsxSheet; anything else is decoded to text and split on tabs or commas.
 */
#include "sheets/SheetFile.h"

#include "platform/AnsiText.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"
#include "sheets/XlsxSheet.h"
#include "sheets/texts.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// A text that decodes as UTF-8 is taken as UTF-8: Big5 Chinese hardly ever
// does, and plain ASCII reads the same either way.
QString decoded(const QByteArray& bytes, const QString& name)
{
    const QByteArray bom("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens only when the result becomes a QString; with auto here, hasError would be
    // asked too early. Stateless makes a character cut off at the end an error too.
    const QString text = utf8.decode(bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes);
    if (!utf8.hasError())
        return text;
    if (const auto big5 = AnsiText::decodeExact(bytes))
        return *big5;
    throw Failure(SheetTexts::notText.arg(name));
}

QList<ListRecord> textRows(const QString& text)
{
    try {
        // The first line alone picks the separator. Without a line break indexOf gives -1, and
        // left(-1) is the whole text.
        return text.left(text.indexOf(u'\n')).contains(u'\t') ? DelimitedText::tab(text) : DelimitedText::csv(text);
    } catch (const DelimitedText::Error& error) {
        throw Failure(
            DelimitedText::message(error, {SheetTexts::loneCr, SheetTexts::lineBreakInField, SheetTexts::badQuotes}));
    }
}

} // namespace

QList<ListRecord> SheetFile::parse(const QByteArray& bytes, const QString& name)
{
    if (XlsxSheet::looksLikeXlsx(bytes))
        return XlsxSheet::rows(bytes, name);
    return textRows(decoded(bytes, name));
}

QList<ListRecord> SheetFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(SheetTexts::cannotRead.arg(shownPath(path), file.errorString()));
    return parse(file.readAll(), shownPath(path));
}
