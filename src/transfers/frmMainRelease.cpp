/*
 * Shows in the status bar whether the open transfer file has been released, lets a second person
 * release it, and greys out commands by the login's duties. showReleaseState asks a
 * FileReleaseStore about the current fileno and sets up the button that createReleaseButton made,
 * so the button must exist first. ReleaseCommand records the release, then has the file's state
 * drawn again. applyDuties works apart from this, on rights kept per connection string.
 */
#include "shell/frmMain.h"

#include "db/Connection.h"
#include "platform/FailureReport.h"
#include "shell/ToolbarButtons.h"
#include "transfers/FileEntryModel.h"
#include "transfers/FileReleaseStore.h"
#include "transfers/texts.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

// The commands that change a company's runs and employees: a clerk's.
const QStringList clerkCommands{QStringLiteral("add"), QStringLiteral("delete"), QStringLiteral("save"),
                                QStringLiteral("stop")};

QString captionOf(const QString& key)
{
    for (const ToolbarButton& button : toolbarButtons()) {
        if (button.key == key)
            return button.caption;
    }
    return QString();
}

} // namespace

void frmMain::createReleaseButton()
{
    cmdRelease = new QPushButton(TransferTexts::releaseCommand, StatusBar1);
    cmdRelease->setObjectName(QStringLiteral("cmdRelease"));
    StatusBar1->addPermanentWidget(cmdRelease);
    cmdRelease->hide();
    connect(cmdRelease, &QPushButton::clicked, this, [this] { reportingFailure([this] { ReleaseCommand(); }); });
}

void frmMain::ReleaseCommand()
{
    FileReleaseStore(conn->db(), clock()).release(fileno);
    showFileState();
}

void frmMain::showReleaseState()
{
    // Hidden first, so that an early return leaves no button over from the file shown before.
    cmdRelease->hide();
    if (!fileEntries || !conn)
        return;
    const FileReleaseStore store(conn->db(), clock());
    if (!store.required())
        return;
    labFState->setText(labFState->text() + u'　' + FileReleaseStore::textOf(store.of(fileno)));
    // An empty reason enables the button. The preparer is looked up only when the store itself has
    // no objection.
    QString why = store.whyNotReleaser().value_or(QString());
    if (why.isEmpty()) {
        const QString preparer = store.preparerOf(fileno);
        if (!preparer.isEmpty() && preparer == store.me())
            why = TransferTexts::releaseByPreparer.arg(fileno, preparer);
    }
    cmdRelease->setEnabled(why.isEmpty());
    cmdRelease->setToolTip(why);
    cmdRelease->show();
}

void frmMain::applyDuties()
{
    if (!conn)
        return;
    // Rights are read once per connection string; changed rights show only after strConn changes.
    if (m_dutiesOf != strConn) {
        m_duties = CompanyRights::dutiesOf(conn->db());
        m_dutiesOf = strConn;
    }
    for (const QString& key : clerkCommands) {
        QAction* action = tbrButtons.value(key);
        if (!action)
            continue;
        // Only disables, so a button already disabled for another reason stays so.
        if (!m_duties.notClerk.isEmpty())
            action->setEnabled(false);
        action->setToolTip(m_duties.notClerk.isEmpty() ? captionOf(key) : m_duties.notClerk);
    }
    for (QPushButton* button : {cmdDelFile, cmdImport}) {
        if (!m_duties.notClerk.isEmpty())
            button->setEnabled(false);
        button->setToolTip(m_duties.notClerk);
    }
}
