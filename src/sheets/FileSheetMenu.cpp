/*
 * Joins the grid's context menu to the import and the export of a sheet. Each command asks
 * m_openFile afresh for the file to work on, collects the clerk's answers, and only then opens its
 * own connection for the core call. Any prompt left or question declined ends the command quietly,
 * while failures travel as exceptions to the wrapper set up in the constructor.
 */
#include "sheets/FileSheetMenu.h"

#include "db/Connection.h"
#include "platform/FailureReport.h"
#include "platform/JoinPath.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "rules/Amount.h"
#include "sheets/SheetExport.h"
#include "sheets/frmImportAmounts.h"
#include "sheets/texts.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

FileSheetMenu::FileSheetMenu(QTableView* grid, std::function<std::optional<OpenFile>()> openFile,
                             std::function<void()> imported)
    : QObject(grid), m_grid(grid), m_openFile(std::move(openFile)), m_imported(std::move(imported))
{
    actImportAmounts = new QAction(SheetTexts::cmdImportAmounts + QStringLiteral("(&I)..."), this);
    actImportAmounts->setObjectName(QStringLiteral("actImportAmounts"));
    actExportSheet = new QAction(SheetTexts::cmdExportSheet + QStringLiteral("(&X)..."), this);
    actExportSheet->setObjectName(QStringLiteral("actExportSheet"));
    // Qt does not let exceptions pass through its event loop, so a slot must not let a Failure
    // out. A direct caller of importAmounts or exportSheet has no such wrapper and handles
    // failures itself.
    connect(actImportAmounts, &QAction::triggered, this, [this] { reportingFailure([this] { importAmounts(); }); });
    connect(actExportSheet, &QAction::triggered, this, [this] { reportingFailure([this] { exportSheet(); }); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, &FileSheetMenu::showMenu);
}

void FileSheetMenu::showMenu(const QPoint& at)
{
    if (!m_openFile())
        return;
    QMenu menu(m_grid);
    menu.addAction(actImportAmounts);
    menu.addAction(actExportSheet);
    // The position comes in the viewport's coordinates, not the grid's, so the viewport has to map
    // it.
    menu.exec(m_grid->viewport()->mapToGlobal(at));
}

void FileSheetMenu::importAmounts()
{
    const auto open = m_openFile();
    if (!open)
        return;
    frmImportAmounts dialog(open->strConn, open->fileno, m_grid->window());
    if (Prompts::instance().run(dialog) != QDialog::Accepted || !dialog.chosen())
        return;
    const SheetToImport& sheet = *dialog.chosen();
    Connection connection(open->strConn);
    PromptQuestions questions;
    const auto figures = AmountImport::run(connection.db(), open->fileno, sheet.lines, sheet.controls, questions);
    // Nothing returned means a declined question and an unchanged file, so the grid needs no
    // refresh and no success is told.
    if (!figures)
        return;
    m_imported();
    Prompts::instance().tell(SheetTexts::imported.arg(figures->count).arg(formatAmount(figures->total)));
}

void FileSheetMenu::exportSheet()
{
    const auto open = m_openFile();
    if (!open)
        return;
    const QString folder = Prompts::instance().chooseFolder(m_grid->window(), SheetTexts::exportFolderTitle);
    if (folder.trimmed().isEmpty())
        return;
    const auto name = Prompts::instance().input(SheetTexts::exportNamePrompt, SheetTexts::cmdExportSheet,
                                                open->fileno + QStringLiteral(".xlsx"));
    if (!name || name->trimmed().isEmpty())
        return;
    const QString path = joinPath(folder, name->trimmed());
    Connection connection(open->strConn);
    PromptQuestions questions;
    if (!SheetExport::write(connection.db(), open->fileno, path, open->programFolder, questions))
        return;
    Prompts::instance().tell(SheetTexts::exported.arg(shownPath(path)));
}
