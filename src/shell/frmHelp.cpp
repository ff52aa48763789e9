/*
 * Shows a local help page in a text browser that fills a window of its own, with Escape bound to
 * closing it.
 */
#include "shell/frmHelp.h"

#include "platform/Twips.h"
#include "shell/texts.h"

#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

frmHelp::frmHelp(QWidget* owner, const QString& page) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(ShellTexts::helpCaption);
    resize(twips(9000), twips(7200));
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("browser"));
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl::fromLocalFile(page));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself. Closing only hides
    // it, so the owner can show it again.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}
