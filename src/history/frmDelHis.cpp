/*
 * Asks which history to delete and only records the answer. The two options decide whether the
 * date boxes can be used, and cmdOK_Click turns the state of the controls into m_choice before
 * accepting; leaving by any other way keeps m_choice empty, which the caller reads as no deletion.
 * The dialog is also the event filter of its options and its frame, to hold back Enter on the
 * former and to place the contents of the latter.
 */
#include "history/frmDelHis.h"

#include "history/texts.h"
#include "platform/Accelerators.h"
#include "platform/EntryKeyMoves.h"
#include "platform/GrowingLayout.h"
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

frmDelHis::frmDelHis(QWidget* owner) : QDialog(owner, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmDelHis"));
    setWindowTitle(HistoryTexts::DeleteCaption);
    // Set before layOut, which derives the smaller font of Label4 from the dialog's own.
    setFont(QFont(SharedTexts::mingFont, 12));
    layOut();

    for (QLineEdit* box : {Text1, Text2}) {
        // Ten characters are just enough for YYYY/MM/DD: 4 + 1 + 2 + 1 + 2.
        box->setMaxLength(10);
        box->setEnabled(false);  // the single file is chosen first
    }
    new EntryKeyMoves({Text1, Text2}, cmdOK);
    Option1->installEventFilter(this);
    Option2->installEventFilter(this);
    const QList<QWidget*> tabOrder{Option1, Option2, Text1, Text2, cmdOK, cmdCancel};
    // Each call links one neighbouring pair, so the pairs have to be set from first to last to
    // form a chain.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    Option1->setChecked(true);
    Option1->setFocus();

    // Watching Option2 alone is enough: the two radio buttons share a parent and exclude each
    // other, so choosing Option1 switches Option2 off and disables the boxes again.
    connect(Option2, &QRadioButton::toggled, this, [this](bool range) {
        Text1->setEnabled(range);
        Text2->setEnabled(range);
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmDelHis::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Accelerators::give(*this);
}

// As laid out in twips, which is also the smallest size; a wider dialog
// widens the two date boxes, a taller one keeps the buttons at the bottom.
void frmDelHis::layOut()
{
    const auto control = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    Option1 = control(new QRadioButton(HistoryTexts::DeleteSingle, this), "Option1");
    Option2 = control(new QRadioButton(HistoryTexts::DeleteSeveral, this), "Option2");
    Frame1 = control(new QGroupBox(this), "Frame1");
    Label1 = control(new QLabel(HistoryTexts::DeleteRange, Frame1), "Label1");
    Text1 = control(new QLineEdit(Frame1), "Text1");
    Label2 = control(new QLabel(HistoryTexts::DeleteTo, Frame1), "Label2");
    Text2 = control(new QLineEdit(Frame1), "Text2");
    Label3 = control(new QLabel(HistoryTexts::DeleteEnd, Frame1), "Label3");
    Label4 = control(new QLabel(HistoryTexts::DeleteFormat, Frame1), "Label4");
    QFont small = font();
    small.setPointSizeF(9.6);
    Label4->setFont(small);
    // Gives the contents their places before the filter is installed; from then on each resize of
    // the frame places them anew.
    placeFrameContents();
    Frame1->installEventFilter(this);  // its contents follow its width
    cmdOK = control(new QPushButton(HistoryTexts::DeleteOK, this), "cmdOK");
    cmdCancel = control(new QPushButton(HistoryTexts::DeleteCancel, this), "cmdCancel");

    auto* dialog = new GrowingLayout(this, twipsRect(0, 0, 5415, 2895).size());
    dialog->place(Option1, twipsRect(360, 180, 1800, 375));
    dialog->place(Option2, twipsRect(2520, 180, 1800, 375), {0.5, 0, 0, 0});
    dialog->place(Frame1, twipsRect(120, 600, 5175, 1455), {0, 0, 1, 1});
    // The two buttons stay together in the middle.
    dialog->place(cmdOK, twipsRect(1080, 2280, 1335, 375), {0.5, 1, 0, 0});
    dialog->place(cmdCancel, twipsRect(3000, 2280, 1335, 375), {0.5, 1, 0, 0});
    resize(twipsRect(0, 0, 5415, 2895).size());
}

// Placed by hand rather than by a layout of the frame: a group box's layout
// starts inside its frame, which would move every box off its place.
void frmDelHis::placeFrameContents()
{
    // The width beyond the laid-out 5175 twips is shared by the two boxes. With 101 extra pixels
    // Text1 widens by 50, Label2 and Text2 move by 50, Text2 widens by the remaining 51 and Label3
    // moves by 101, so the gaps stay the same. A narrower frame counts as no extra, which keeps
    // the boxes from shrinking.
    const int extra = qMax(0, Frame1->width() - twips(5175));
    const auto placeIn = [](QWidget* control, const QRect& laidOut, int move, int widen) {
        control->setGeometry(laidOut.translated(move, 0).adjusted(0, 0, widen, 0));
    };
    placeIn(Label1, twipsRect(120, 300, 1215, 375), 0, 0);
    placeIn(Text1, twipsRect(1320, 300, 1575, 375), 0, extra / 2);
    placeIn(Label2, twipsRect(2940, 300, 300, 375), extra / 2, 0);
    placeIn(Text2, twipsRect(3240, 300, 1575, 375), extra / 2, extra - extra / 2);
    placeIn(Label3, twipsRect(4860, 300, 300, 375), extra, 0);
    placeIn(Label4, twipsRect(120, 900, 4935, 375), 0, extra);
}

bool frmDelHis::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not used up here; it goes on to the base class below.
    if (watched == Frame1 && event->type() == QEvent::Resize)
        placeFrameContents();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // The cast holds only because other event types have already left above.
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter on an option would reach the dialog's default button and delete
    // at once; a deletion waits for OK itself.
    if (watched == Option1 || watched == Option2)
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    return QDialog::eventFilter(watched, event);
}

bool frmDelHis::refusesDate(QLineEdit* box)
{
    // True means refused: the clerk has been told and stands in the box to correct it.
    if (HistoryDate::parse(box->text()).isValid())
        return false;
    Prompts::instance().tell(HistoryTexts::EnterCorrectDate, SharedTexts::warningTitle);
    box->setFocus();
    return true;
}

void frmDelHis::cmdOK_Click()
{
    if (Option1->isChecked()) {
        // The default choice is the selected file, with both dates empty; the caller looks up
        // which file that is.
        m_choice = HistoryDeletionChoice{};
    } else {
        // The second box is checked only once the first has passed, so a single message appears at
        // a time. Returning here leaves the dialog open and m_choice unset.
        if (refusesDate(Text1) || refusesDate(Text2))
            return;
        m_choice = HistoryDeletionChoice{HistoryDeletionChoice::Kind::Range, Text1->text(), Text2->text()};
    }
    accept();
}
