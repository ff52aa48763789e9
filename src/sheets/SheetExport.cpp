/*
 * Builds the client's sheet from the file's stored entries and puts it at the chosen path. The
 * workbook is finished in a temporary folder and read back into memory before the target is
 * touched, so a failure while building it leaves a file already there as it was. The checks run
 * from refusal to question: the clerk is asked about overwriting only when the export could
 * otherwise go ahead.
 */
#include "sheets/SheetExport.h"

#include "folder/OutputTarget.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"
#include "platform/Questions.h"
#include "platform/SharedTexts.h"
#include "platform/WholeFile.h"
#include "sheets/texts.h"
#include "transfers/FileEntryStore.h"
#include "transfers/texts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace {

// The workbook as the library writes it: into a private folder of its own,
// from where its bytes go to the target through the one whole-file writer.
QByteArray workbookBytes(const QList<FileEntry>& entries)
{
    // The folder goes with its contents when this function ends. The QFile below is declared later
    // and so closes first, which Windows needs before it can delete the file.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw SystemFailure(SheetTexts::cannotWrite.arg(shownPath(folder.path()), folder.errorString()));
    const QByteArray path = folder.filePath(QStringLiteral("sheet.xlsx")).toUtf8();
    QByteArray tmpdir = folder.path().toUtf8();
    lxw_workbook_options options{};
    // The library's own temporary files go into the same folder and vanish with it.
    options.tmpdir = tmpdir.data();
    lxw_workbook* workbook = workbook_new_opt(path.constData(), &options);
    if (!workbook)
        throw SystemFailure(SheetTexts::cannotWrite.arg(shownPath(QString::fromUtf8(path)), QStringLiteral("libxlsxwriter")));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* amount = workbook_add_format(workbook);
    format_set_num_format(amount, "#,##0");
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    worksheet_set_column(sheet, 0, 0, 12, nullptr);
    worksheet_set_column(sheet, 1, 1, 14, nullptr);
    worksheet_set_column(sheet, 2, 2, 18, nullptr);
    // The column carries the number format too, so an amount typed into a cell left empty shows
    // like the others: 36500 as 36,500, with 36500 stored.
    worksheet_set_column(sheet, 3, 3, 14, amount);
    worksheet_set_column(sheet, 4, 4, 14, nullptr);
    const QStringList headings{SheetTexts::headingId, SheetTexts::headingName, SheetTexts::headingAccount,
                               SheetTexts::headingAmount, SheetTexts::headingMemo};
    for (int column = 0; column < headings.size(); ++column)
        worksheet_write_string(sheet, 0, lxw_col_t(column), headings.at(column).toUtf8().constData(), heading);
    lxw_row_t row = 1;
    qint64 total = 0;
    for (const FileEntry& entry : entries) {
        // Numbers the client must not see changed (leading zeros) stay text.
        worksheet_write_string(sheet, row, 0, entry.id.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 1, entry.name.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 2, entry.acno.toUtf8().constData(), nullptr);
        // An entry without an amount gets no number, not a 0; it still counts as a line and adds
        // nothing to the total.
        if (entry.amount)
            worksheet_write_number(sheet, row, 3, double(*entry.amount), amount);
        worksheet_write_string(sheet, row, 4, entry.memo.toUtf8().constData(), nullptr);
        total += entry.amount.value_or(0);
        ++row;
    }
    // Row numbers start at 0 with the heading, so 3 entries fill rows 1 to 3 and the totals stand
    // in row 4. The total is a plain number, not a formula, and does not follow what the client
    // types.
    worksheet_write_string(sheet, row, 0, SheetTexts::totalRow.toUtf8().constData(), heading);
    worksheet_write_string(sheet, row, 1, QString::number(entries.size()).toUtf8().constData(), heading);
    worksheet_write_number(sheet, row, 3, double(total), amount);
    // Closing writes the file and frees the workbook, even on an error; sheet, amount and heading
    // must not be used after it.
    if (const lxw_error error = workbook_close(workbook); error != LXW_NO_ERROR)
        throw SystemFailure(SheetTexts::cannotWrite.arg(shownPath(QString::fromUtf8(path)), QString::fromUtf8(lxw_strerror(error))));
    QFile written(QString::fromUtf8(path));
    if (!written.open(QIODevice::ReadOnly))
        throw SystemFailure(SheetTexts::cannotWrite.arg(shownPath(written.fileName()), written.errorString()));
    return written.readAll();
}

} // namespace

bool SheetExport::write(const QSqlDatabase& db, const QString& fileno, const QString& path,
                        const QString& programFolder, Questions& questions)
{
    OutputTarget::check(path, programFolder);
    // A copy of a QSqlDatabase is the same connection, so the entries are read within whatever
    // transaction db is in.
    QSqlDatabase connection = db;
    const QList<FileEntry> entries = FileEntryStore(connection).entries(fileno);
    if (entries.isEmpty())
        throw Failure(TransferTexts::NoSuchFileNumbered.arg(fileno));
    if (QFileInfo::exists(path)
        && !questions.confirm({QStringLiteral("overwrite"), SheetTexts::overwriteSure.arg(shownPath(path)),
                               SharedTexts::questionTitle, true, SheetTexts::overwriteRefused.arg(shownPath(path))}))
        return false;
    WholeFile::write(path, workbookBytes(entries));
    return true;
}
