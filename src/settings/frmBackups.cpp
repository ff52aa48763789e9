/*
 * Lists backups in a dialog and tells the caller which one was picked. The constructor keeps a
 * copy of the list and adds one line for each backup in the same order, so a row number doubles as
 * an index into that copy; chosen() relies on this once the dialog has closed.
 */
#include "settings/frmBackups.h"

#include "platform/Accelerators.h"
#include "platform/SharedTexts.h"
#include "settings/backupTexts.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QString kindText(BackupInfo::Kind kind)
{
    switch (kind) {
    case BackupInfo::Kind::Automatic:
        return BackupTexts::kindAutomatic;
    case BackupInfo::Kind::BeforeRestore:
        return BackupTexts::kindBeforeRestore;
    case BackupInfo::Kind::Manual:
        break;
    }
    return BackupTexts::kindManual;
}

} // namespace

frmBackups::frmBackups(const QList<BackupInfo>& backups, QWidget* parent) : QDialog(parent), m_backups(backups)
{
    setObjectName(QStringLiteral("frmBackups"));
    setWindowTitle(BackupTexts::listCaption);
    setFont(QFont(SharedTexts::mingFont, 12));
    lstBackups = new QListWidget(this);
    lstBackups->setObjectName(QStringLiteral("lstBackups"));
    for (const BackupInfo& backup : backups)
        lstBackups->addItem(BackupTexts::listLine.arg(backup.made.toString(BackupTexts::timeFormat),
                                                      kindText(backup.kind))
                                .arg(backup.companies));
    // An empty list has no row 0: the current row stays -1 and chosen() then hands back nothing.
    lstBackups->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstBackups, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstBackups);
    layout->addWidget(buttons);
    resize(520, 360);
    Accelerators::give(*this);
}

std::optional<BackupInfo> frmBackups::chosen() const
{
    const int row = lstBackups->currentRow();
    // A row is selected from the start, so the row alone does not mean a choice was made: a
    // cancelled dialog is told apart by its result.
    if (result() != QDialog::Accepted || row < 0 || row >= m_backups.size())
        return std::nullopt;
    return m_backups.at(row);
}
