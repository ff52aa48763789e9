/*
 * Shows the program's message boxes, questions, input boxes and file dialogs through Qt. Callers
 * reach them through Prompts::instance(), which hands out the installed service or, without one, a
 * built-in DesktopPrompts. The simple boxes share messageBox() for their title, owner and width,
 * and the two file dialogs share showInChinese(). Calls block until the user answers, and a
 * cancelled dialog comes back as false, nullopt or an empty string.
 */
#include "platform/Prompts.h"

#include "platform/FileDialogModel.h"
#include "platform/SharedTexts.h"
#include "platform/TaiwanLocale.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// Null means that the built-in desktop service answers; the pointer is borrowed and never deleted
// here.
Prompts* g_installed = nullptr;

QString titleOrDefault(const QString& title)
{
    return title.isEmpty() ? Prompts::applicationTitle() : title;
}

QWidget* activeOwner()
{
    return QApplication::activeWindow();
}
} // namespace

Prompts& Prompts::instance()
{
    // Built on the first call and kept until the program ends, so install(nullptr) can return to
    // it at any time.
    static DesktopPrompts desktop;
    return g_installed ? *g_installed : desktop;
}

void Prompts::install(Prompts* prompts)
{
    g_installed = prompts;
}

QString Prompts::applicationTitle()
{
    return SharedTexts::appTitle;
}

std::unique_ptr<QMessageBox> DesktopPrompts::messageBox(const QString& text, const QString& title, bool withCancel)
{
    const QMessageBox::StandardButtons buttons =
        withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::StandardButtons(QMessageBox::Ok);
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, titleOrDefault(title), text, buttons, activeOwner());
    // A message box is only as wide as its text; a short text under a longer
    // title leaves the title cut in the title bar.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int width = titleBarWidth(box->windowTitle());
        // An invisible item in a new last row across all columns: with no height it leaves the
        // layout's look alone and only forces the minimum width. The grid owns it.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    return box;
}

int DesktopPrompts::titleBarWidth(const QString& title)
{
    // Window managers draw titles in a bold face a little larger than the
    // body text; the icon and three buttons take about eight line heights.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    const QFontMetrics metrics(font);
    // For a title 200 pixels wide in a font 20 pixels high this gives 200 + 8 * 20 = 360.
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

void DesktopPrompts::tell(const QString& text, const QString& title)
{
    messageBox(text, title, false)->exec();
}

bool DesktopPrompts::ask(const QString& text, const QString& title)
{
    // Escape or closing the box yields Cancel, so only a pressed OK is a yes.
    return messageBox(text, title, true)->exec() == QMessageBox::Ok;
}

bool DesktopPrompts::askRisky(const QString& text, const QString& title)
{
    const auto box = messageBox(text, title, true);
    // The default button also takes the focus, so Enter answers Cancel.
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    return box->exec() == QMessageBox::Ok;
}

std::optional<QString> DesktopPrompts::input(const QString& prompt, const QString& title,
                                             const QString& preset)
{
    bool ok = false;
    const QString text = QInputDialog::getText(activeOwner(), titleOrDefault(title), prompt,
                                               QLineEdit::Normal, preset, &ok);
    // The flag, not the text, tells a cancel from an accepted empty input, which is returned as an
    // empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

int DesktopPrompts::run(QDialog& dialog)
{
    return dialog.exec();
}

QString DesktopPrompts::openFile(QWidget* parent, const QString& caption, const QString& folder,
                                 const QStringList& filters, const QString& selectedFilter, QString* chosenFilter)
{
    QFileDialog dialog(parent, caption, folder);
    showInChinese(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // Comes after setNameFilters() because it selects from the list set there.
    dialog.selectNameFilter(selectedFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Written only on acceptance; after a cancel the caller's variable keeps its old value.
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

QString DesktopPrompts::chooseFolder(QWidget* parent, const QString& caption)
{
    QFileDialog dialog(parent, caption);
    showInChinese(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    // Takes effect only in Directory mode, which the line before sets.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void DesktopPrompts::showInChinese(QFileDialog& dialog)
{
    // Qt's own dialog, whose list can be shown the program's way.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(TaiwanLocale::locale());
    // Needs the non-native option set above: a native dialog ignores a proxy model, and has no
    // QTreeView for the search below to find.
    dialog.setProxyModel(new FileDialogModel(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setSizeGripEnabled(true);
    // Each dimension grows separately: a hint of 600 by 500 becomes 720 by 500.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(720, 440)));
    if (auto* details = dialog.findChild<QTreeView*>())
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}
