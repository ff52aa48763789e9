#include "platform/Prompts.h"

#include "platform/SharedTexts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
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

void DesktopPrompts::tell(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, titleOrDefault(title), text, QMessageBox::Ok, activeOwner());
    box.exec();
}

bool DesktopPrompts::ask(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, titleOrDefault(title), text,
                    QMessageBox::Ok | QMessageBox::Cancel, activeOwner());
    return box.exec() == QMessageBox::Ok;
}

std::optional<QString> DesktopPrompts::input(const QString& prompt, const QString& title,
                                             const QString& preset)
{
    bool ok = false;
    const QString text = QInputDialog::getText(activeOwner(), titleOrDefault(title), prompt,
                                               QLineEdit::Normal, preset, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

int DesktopPrompts::run(QDialog& dialog)
{
    return dialog.exec();
}

QString DesktopPrompts::openFile(QWidget* parent, const QString& caption, const QString& folder,
                                 const QStringList& filters, const QString& selectedFilter)
{
    QFileDialog dialog(parent, caption, folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selectedFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString DesktopPrompts::chooseFolder(QWidget* parent, const QString& caption)
{
    return QFileDialog::getExistingDirectory(parent, caption);
}
