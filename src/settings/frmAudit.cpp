/*
 * Shows audit rows in a read-only table dialog. The constructor does all the work once: it fills
 * the table, sizes the columns, adds a Close button and lets fitColumns() choose the window's
 * width. The rows are turned into text items, so the dialog needs the caller's list no longer and
 * does not follow later changes.
 */
#include "settings/frmAudit.h"

#include "platform/Accelerators.h"
#include "platform/SharedTexts.h"
#include "rules/Amount.h"
#include "settings/texts.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A row without an amount gets an empty cell instead of a formatted 0.
QString amountText(const std::optional<qint64>& amount)
{
    return amount ? formatAmount(*amount) : QString();
}

} // namespace

frmAudit::frmAudit(const QList<AuditRow>& rows, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAudit"));
    setWindowTitle(SettingsTexts::auditCaption);
    setFont(QFont(SharedTexts::mingFont, 12));
    dgAudit = new QTableWidget(int(rows.size()), int(SettingsTexts::auditColumns.size()), this);
    dgAudit->setObjectName(QStringLiteral("dgAudit"));
    dgAudit->setHorizontalHeaderLabels(SettingsTexts::auditColumns);
    dgAudit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgAudit->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < rows.size(); ++r) {
        const AuditRow& row = rows.at(r);
        // The order must match SettingsTexts::auditColumns, whose size also sets the number of
        // table columns.
        const QStringList cells{AuditTrail::timeText(row.time), row.user, AuditTrail::actionText(row.action),
                                row.key, row.detail, amountText(row.oldAmount), amountText(row.newAmount)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // Columns 5 and 6 hold the old and the new amount; a column inserted before them means
            // raising this limit.
            if (c >= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            dgAudit->setItem(r, c, item);
        }
    }
    dgAudit->resizeColumnsToContents();
    if (!rows.isEmpty())
        dgAudit->scrollToBottom();  // the latest changes are the ones asked about
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Qt gives the Close button the reject role, so its click arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dgAudit);
    layout->addWidget(buttons);
    setSizeGripEnabled(true);
    // Must come after the columns are sized and the layout is installed, since it reads the
    // header's length and the layout's margins.
    fitColumns();
    Accelerators::give(*this);
}

void frmAudit::fitColumns()
{
    // Every column whole at the start, as far as the screen allows; the last
    // one takes what a wider window adds, and a narrower one scrolls.
    dgAudit->horizontalHeader()->setStretchLastSection(true);
    // The scroll bar's width is counted even while none is shown, so that it does not take room
    // from the columns when it appears.
    const int grid = dgAudit->verticalHeader()->sizeHint().width() + dgAudit->horizontalHeader()->length()
        + 2 * dgAudit->frameWidth() + dgAudit->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    const QScreen* screen = this->screen();
    const int available = screen ? screen->availableGeometry().width() : grid;
    // With a grid of 900 and margins of 11 on both sides the width is 922, or 800 on a screen with
    // 800 available. Without a screen the grid's own width is the limit.
    resize(std::min(grid + margins.left() + margins.right(), available), 420);
}
