/*
 * Asks what is to be deleted and keeps the answer for the caller; nothing is deleted here.
 * Confirming turns the checked option into a number and accepts, while Cancel or closing the
 * window leaves the number unset, so the caller reads deleteType after the dialog has run and
 * stops when it is empty.
 */
#include "transfers/frmDelete.h"

#include "platform/Accelerators.h"
#include "platform/Placement.h"
#include "platform/SharedTexts.h"
#include "transfers/texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace TransferTexts;

frmDelete::frmDelete(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDelete"));
    setWindowTitle(DeleteCaption);
    setFixedSize(twips(3840), twips(2520));
    setFont(QFont(SharedTexts::mingFont, 12));

    Label1 = placed(new QLabel(DeleteSure, this), QStringLiteral("Label1"), 240, 120, 3375, 375);
    Frame1 = placed(new QGroupBox(this), QStringLiteral("Frame1"), 240, 540, 3375, 1095);
    Option1 = placed(new QRadioButton(SingleRecord, Frame1), QStringLiteral("Option1"), 240, 180, 2895, 375);
    Option2 = placed(new QRadioButton(WholeFile, Frame1), QStringLiteral("Option2"), 240, 600, 2895, 375);
    cmdOK = placed(new QPushButton(OkButton, this), QStringLiteral("cmdOK"), 360, 1860, 1215, 375);
    cmdCancel = placed(new QPushButton(CancelButton, this), QStringLiteral("cmdCancel"), 2280, 1860, 1215, 375);
    // Enter on opening deletes the selected record: OK has the focus.
    cmdOK->setDefault(true);
    Option1->setChecked(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmDelete::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    cmdOK->setFocus();
    Accelerators::give(*this);
}

void frmDelete::cmdOK_Click()
{
    // Option1 is checked on opening, so confirming at once gives 1; with Option2 chosen the result
    // is 2. Both buttons sit in Frame1, where checking one unchecks the other.
    m_deleteType = Option2->isChecked() ? 2 : Option1->isChecked() ? 1 : 0;
    accept();
}
