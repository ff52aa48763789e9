/*
 * Builds the entry dialog and takes one entry from typing to storing. Leaving the ID box looks up
 * a name through the dialog's own connection, while OK packs the three texts into a draft and
 * passes it to the callback given at construction. The callback can throw, refuse or succeed;
 * success alone records the draft and closes the dialog as accepted.
 */
#include "transfers/frmAddFile.h"

#include "db/Connection.h"
#include "platform/Accelerators.h"
#include "platform/EntryKeyMoves.h"
#include "platform/FailureReport.h"
#include "platform/FieldLimits.h"
#include "platform/Placement.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "transfers/FileEntryStore.h"
#include "transfers/texts.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace TransferTexts;

frmAddFile::frmAddFile(QWidget* owner, const QString& strConn, Store store)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_storeEntry(std::move(store))
{
    setObjectName(QStringLiteral("frmAddFile"));
    setWindowTitle(AddFileCaption);
    setFixedSize(twips(5052), twips(3000));
    setFont(QFont(SharedTexts::mingFont, 12));

    const auto label = [this](const QString& caption, const char* name, int top) {
        auto* l = placed(new QLabel(caption, this), QString::fromLatin1(name), 120, top, 1215, 375);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    Label1 = label(EmployeeIdLabel, "Label1", 600);
    Label2 = label(AmountLabel, "Label2", 1200);
    Label3 = label(MemoLabel, "Label3", 1800);
    txtID = placed(new QLineEdit(this), QStringLiteral("txtID"), 1440, 600, 1575, 375);
    txtID->setMaxLength(FieldLimits::idLength);
    txtID->setFont(QFont(SharedTexts::sansFont, 12));
    lbName = placed(new QLabel(this), QStringLiteral("lbName"), 3240, 600, 1548, 372);
    txtAmt = placed(new QLineEdit(QStringLiteral("0"), this), QStringLiteral("txtAmt"), 1440, 1200, 2055, 375);
    txtAmt->setMaxLength(FieldLimits::amountBoxLength);
    txtAmt->setAlignment(Qt::AlignRight);
    txtMemo = placed(new QLineEdit(this), QStringLiteral("txtMemo"), 1440, 1800, 3372, 372);
    cmdOK = placed(new QPushButton(OkButtonSpaced, this), QStringLiteral("cmdOK"), 720, 2400, 1215, 375);
    cmdCancel = placed(new QPushButton(CancelButtonSpaced, this), QStringLiteral("cmdCancel"), 2880, 2400, 1215, 375);

    // The fields take Enter themselves (on to the next one); on a button it
    // presses that button, so the clerk confirms without the mouse.
    new EntryKeyMoves({txtID, txtAmt, txtMemo}, cmdOK);
    // Both boxes report to the one eventFilter, which tells them apart by the watched object.
    txtID->installEventFilter(this);
    txtAmt->installEventFilter(this);
    connect(txtMemo, &QLineEdit::textChanged, this, &frmAddFile::txtMemo_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmAddFile::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The store is built on this connection's database, so the connection comes first; m_store is
    // declared after it and is therefore destroyed before it.
    m_connection = std::make_unique<Connection>(strConn);
    m_store = std::make_unique<FileEntryStore>(m_connection->db());
    txtID->setFocus();
    Accelerators::give(*this);
}

// Defined here because the unique_ptr needs the complete Connection type to delete it, and the
// header only declares that class.
frmAddFile::~frmAddFile() = default;

bool frmAddFile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtID && event->type() == QEvent::FocusOut)
        txtID_LostFocus();
    // Typing replaces the amount ("0" at first), however the box was reached;
    // after the event, so a click that gave the focus does not undo it.
    if (watched == txtAmt && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtAmt, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void frmAddFile::txtID_LostFocus()
{
    reportingFailure([this] {
        if (const auto name = m_store->employeeName(txtID->text()))
            lbName->setText(*name);
    });
}

// Runs on each change of the text, so a memo emptied or reduced to blanks is told at once. A box
// that was never typed in raises no signal and is left to the callback's answer on OK.
void frmAddFile::txtMemo_Change()
{
    if (!txtMemo->text().trimmed().isEmpty())
        return;
    Prompts::instance().tell(MayNotBeBlank, SharedTexts::messageTitle);
    txtMemo->setFocus();
}

void frmAddFile::cmdOK_Click()
{
    const EntryDraft draft{txtID->text(), txtAmt->text(), txtMemo->text()};
    std::optional<Refusal> refusal;
    // False means the callback threw and the entry is not taken as stored; the dialog stays open
    // with the typed texts for another try.
    if (!reportingFailure([&] { refusal = m_storeEntry(draft); }))
        return;
    if (refusal) {
        // A refusal naming the amount or the memo puts the focus on that box; one naming another
        // field puts it on the ID.
        Prompts::instance().tell(refusal->text, refusal->title);
        (refusal->field == Field::Amount ? txtAmt : refusal->field == Field::Memo ? txtMemo : txtID)->setFocus();
        return;
    }
    m_added = draft;
    accept();
}
