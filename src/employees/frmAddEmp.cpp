/*
 * Builds a fixed-size entry form and carries one typed employee from its three boxes to the store
 * function it was given. The constructor lays out the rows and buttons and connects OK and Cancel;
 * cmdOK_Click() then packs the texts, calls the store and either stays open or accepts. The
 * employee is remembered just before the dialog accepts, so added() is empty after every other
 * ending.
 */
#include "employees/frmAddEmp.h"

#include "employees/texts.h"
#include "platform/Accelerators.h"
#include "platform/EntryKeyMoves.h"
#include "platform/FailureReport.h"
#include "platform/FieldLimits.h"
#include "platform/Placement.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int labelLeft = 240, labelWidth = 1455, fieldLeft = 1800, fieldWidth = 2655, rowHeight = 360;
constexpr int firstRow = 240, rowStep = 480;
}

frmAddEmp::frmAddEmp(QWidget* owner, Store store)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_store(std::move(store))
{
    using namespace EmployeeTexts;
    setObjectName(QStringLiteral("frmAddEmp"));
    setWindowTitle(addCaption);
    setFixedSize(twips(4815), twips(2400));

    // The label and field come in by reference, so the call fills the dialog's own members. The
    // tops are 240, 720 and 1200 for rows 0 to 2.
    const auto row = [this](int index, QLabel*& label, const char* labelName, const QString& caption,
                            QLineEdit*& field, const char* fieldName) {
        const int top = firstRow + index * rowStep;
        label = placed(new QLabel(caption, this), QString::fromLatin1(labelName), labelLeft, top, labelWidth,
                       rowHeight);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field = placed(new QLineEdit(this), QString::fromLatin1(fieldName), fieldLeft, top, fieldWidth, rowHeight);
    };
    row(0, Label1, "Label1", labelId, txtEmpID, "txtEmpID");
    row(1, Label3, "Label3", labelName, txtEmpName, "txtEmpName");
    row(2, Label2, "Label2", labelAcno, txtEmpAcno, "txtEmpAcno");
    txtEmpID->setMaxLength(FieldLimits::idLength);
    txtEmpName->setFont(QFont(SharedTexts::mingFont, 12));
    txtEmpAcno->setMaxLength(FieldLimits::acnoLength);

    // One row step below the last field plus a gap of 120: 240 + 1440 + 120 = 1800.
    const int buttonTop = firstRow + 3 * rowStep + 120;
    cmdOK = placed(new QPushButton(ok, this), QStringLiteral("cmdOK"), 840, buttonTop, 1215, 375);
    cmdCancel = placed(new QPushButton(cancel, this), QStringLiteral("cmdCancel"), 2760, buttonTop, 1215, 375);
    // Enter in a field only moves on (the key moves take it first); Enter on
    // a focused button presses it, so the clerk confirms from the keyboard.
    connect(cmdOK, &QPushButton::clicked, this, &frmAddEmp::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    new EntryKeyMoves({txtEmpID, txtEmpName, txtEmpAcno}, cmdOK);
    txtEmpID->setFocus();
    Accelerators::give(*this);
}

void frmAddEmp::cmdOK_Click()
{
    const Employee typed{txtEmpID->text(), txtEmpName->text(), txtEmpAcno->text()};
    std::optional<Refusal> refusal;
    // The store can fail in two ways: a thrown failure is reported here and gives false, while a
    // returned refusal comes out through the captured variable and is told below.
    if (!reportingFailure([&] { refusal = m_store(typed); })) {
        // The table refused the row: the clerk keeps what was typed.
        txtEmpID->setFocus();
        return;
    }
    if (refusal) {
        // A refusal naming neither the name nor the account puts the clerk in the number box.
        Prompts::instance().tell(refusal->text, refusal->title);
        (refusal->field == Field::EmployeeName ? txtEmpName
         : refusal->field == Field::Account    ? txtEmpAcno
                                               : txtEmpID)
            ->setFocus();
        return;
    }
    m_added = typed;
    accept();
}
