#include "history/frmDelHis.h"

#include "history/texts.h"
#include "platform/Accelerators.h"
#include "platform/EntryKeyMoves.h"
#include "platform/Placement.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "rules/HistoryDate.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

frmDelHis::frmDelHis(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDelHis"));
    setWindowTitle(HistoryTexts::DeleteCaption);
    setFixedSize(twips(5415), twips(2895));
    setFont(QFont(SharedTexts::mingFont, 12));

    Option1 = placed(new QRadioButton(HistoryTexts::DeleteSingle, this), QStringLiteral("Option1"), 360, 180, 1800, 375);
    Option2 = placed(new QRadioButton(HistoryTexts::DeleteSeveral, this), QStringLiteral("Option2"), 2520, 180, 1800, 375);
    Frame1 = placed(new QGroupBox(this), QStringLiteral("Frame1"), 120, 600, 5175, 1455);
    Label1 = placed(new QLabel(HistoryTexts::DeleteRange, Frame1), QStringLiteral("Label1"), 120, 300, 1215, 375);
    Text1 = placed(new QLineEdit(Frame1), QStringLiteral("Text1"), 1320, 300, 1575, 375);
    Label2 = placed(new QLabel(HistoryTexts::DeleteTo, Frame1), QStringLiteral("Label2"), 2940, 300, 300, 375);
    Text2 = placed(new QLineEdit(Frame1), QStringLiteral("Text2"), 3240, 300, 1575, 375);
    Label3 = placed(new QLabel(HistoryTexts::DeleteEnd, Frame1), QStringLiteral("Label3"), 4860, 300, 300, 375);
    Label4 = placed(new QLabel(HistoryTexts::DeleteFormat, Frame1), QStringLiteral("Label4"), 120, 900, 4935, 375);
    QFont small = font();
    small.setPointSizeF(9.6);
    Label4->setFont(small);
    cmdOK = placed(new QPushButton(HistoryTexts::DeleteOK, this), QStringLiteral("cmdOK"), 1080, 2280, 1335, 375);
    cmdCancel = placed(new QPushButton(HistoryTexts::DeleteCancel, this), QStringLiteral("cmdCancel"), 3000, 2280, 1335, 375);

    for (QLineEdit* box : {Text1, Text2}) {
        box->setMaxLength(10);
        box->setEnabled(false);  // the single file is chosen first
    }
    new EntryKeyMoves({Text1, Text2}, cmdOK);
    Option1->installEventFilter(this);
    Option2->installEventFilter(this);
    const QList<QWidget*> tabOrder{Option1, Option2, Text1, Text2, cmdOK, cmdCancel};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    Option1->setChecked(true);
    Option1->setFocus();

    connect(Option2, &QRadioButton::toggled, this, [this](bool range) {
        Text1->setEnabled(range);
        Text2->setEnabled(range);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmDelHis::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Accelerators::give(*this);
}

bool frmDelHis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter on an option would reach the dialog's default button and delete
    // at once; a deletion waits for OK itself.
    if (watched == Option1 || watched == Option2)
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    return QDialog::eventFilter(watched, event);
}

bool frmDelHis::refusesDate(QLineEdit* box)
{
    if (HistoryDate::parse(box->text()).isValid())
        return false;
    Prompts::instance().tell(HistoryTexts::EnterCorrectDate, SharedTexts::warningTitle);
    box->setFocus();
    return true;
}

void frmDelHis::cmdOK_Click()
{
    if (!Option1->isChecked()) {
        if (refusesDate(Text1) || refusesDate(Text2))
            return;
        iDelType = 2;
        SDate = Text1->text();
        EDate = Text2->text();
    }
    bln = true;
    accept();
}
