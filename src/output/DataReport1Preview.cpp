// The register on screen and saved by the clerk: the widget side of the
// register, kept out of the painter library so the batch tool links no widgets.
#include "output/DataReport1.h"

#include "folder/OutputTarget.h"
#include "output/registerTexts.h"
#include "platform/FailureReport.h"
#include "platform/JoinPath.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"

#include <QAction>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

void DataReport1::Show(QWidget* owner, const QString& programFolder) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(BandedReport::pageLayout());
    QPrintPreviewDialog preview(&printer, owner);
    preview.setObjectName(QStringLiteral("DataReport1"));
    preview.setWindowTitle(RegisterTexts::previewCaption);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* target) { render(*target); });
    if (auto* toolBar = preview.findChild<QToolBar*>()) {
        toolBar->addSeparator();
        QAction* savePdf = toolBar->addAction(RegisterTexts::savePdf);
        savePdf->setObjectName(QStringLiteral("cmdSavePdf"));
        QObject::connect(savePdf, &QAction::triggered, &preview, [this, &preview, programFolder] { SavePdf(&preview, programFolder); });
    }
    // The page at the width of the window reads at once; the whole page in
    // view (Qt's start) is too small to read.
    if (auto* fitWidth = preview.findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    Prompts::instance().run(preview);
}

void DataReport1::SavePdf(QWidget* parent, const QString& programFolder) const
{
    using namespace RegisterTexts;
    Prompts& prompts = Prompts::instance();
    const QString folder = prompts.chooseFolder(parent, pdfFolderTitle);
    if (folder.isEmpty())
        return;
    const auto name = prompts.input(pdfNamePrompt, SharedTexts::inputTitle, pdfDefaultName);
    if (!name || name->trimmed().isEmpty())
        return;
    const QString path = joinPath(folder, *name);
    if (!reportingFailure([&] { OutputTarget::check(path, programFolder); }))
        return;
    if (QFileInfo(path).isFile() && !prompts.askRisky(pdfOverwrite, SharedTexts::questionTitle))
        return;
    if (!reportingFailure([&] { writePdf(path); }))
        return;
    prompts.tell(pdfSaved.arg(path), SharedTexts::messageTitle);
}
