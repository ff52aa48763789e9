/*
 * Collects a description and a memo and releases them only once they pass the check made on OK. A
 * refusal is told and the dialog stays open, so the caller, reading description after the dialog
 * has run, gets either a checked pair or nothing. No file is created or changed here.
 */
#include "transfers/frmDesrc.h"

#include "platform/Accelerators.h"
#include "platform/EntryKeyMoves.h"
#include "platform/Placement.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "platform/SpacedLabel.h"
#include "transfers/TransferFileStore.h"
#include "transfers/texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmDesrc::frmDesrc(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDesrc"));
    setWindowTitle(TransferTexts::DesrcCaption);
    setFixedSize(twips(5244), twips(2868));
    setFont(QFont(SharedTexts::mingFont, 12));

    Label1 = placed(new QLabel(TransferTexts::DescriptionLabel, this), QStringLiteral("Label1"), 240, 240, 1335, 375);
    // Its blanks would push the colon under the memo box.
    Label2 = placed(new SpacedLabel(TransferTexts::DesrcMemoLabel, this), QStringLiteral("Label2"), 240, 1200, 1335, 375);
    txtDesrc = placed(new QLineEdit(this), QStringLiteral("txtDesrc"), 1560, 240, 3135, 735);
    txtMemo = placed(new QLineEdit(this), QStringLiteral("txtMemo"), 1560, 1200, 3135, 855);
    cmdOK = placed(new QPushButton(TransferTexts::OkButtonSpaced, this), QStringLiteral("cmdOK"), 840, 2280, 1215, 375);
    cmdCancel = placed(new QPushButton(TransferTexts::CancelButtonSpaced, this), QStringLiteral("cmdCancel"),
                       3000, 2280, 1215, 375);

    // The fields take Enter themselves (on to the next one); on a button it
    // presses that button, so the clerk confirms without the mouse.
    new EntryKeyMoves({txtDesrc, txtMemo}, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmDesrc::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    txtDesrc->setFocus();
    Accelerators::give(*this);
}

void frmDesrc::cmdOK_Click()
{
    // The check is a static function, so this dialog needs neither a store nor a database
    // connection.
    if (const auto refusal = TransferFileStore::checkDescription(txtDesrc->text(), txtMemo->text())) {
        // Only a refusal naming the memo puts the focus there; others go to the description.
        Prompts::instance().tell(refusal->text, refusal->title);
        (refusal->field == Field::Memo ? txtMemo : txtDesrc)->setFocus();
        return;
    }
    // Both texts are kept as typed, without trimming, and set before accept so that the caller
    // finds them when the dialog returns.
    m_description = FileDescription{txtDesrc->text(), txtMemo->text()};
    accept();
}
