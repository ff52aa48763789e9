/*
 * Lets the clerk choose transfer files and has WriteBankFile turn them into one bank file. The
 * constructor builds the controls, connects them and fills the current list; double clicks and the
 * arrow buttons then move items between the two visible lists. The hidden key list beside each one
 * must stay index for index in step with it, since the keys of the selected side are what goes to
 * the writer. Every move is followed by new control totals from a planned run. OK checks the
 * choice, asks for a file name, runs the writer and closes the dialog only on success.
 */
#include "output/frmSaveToDisk.h"

#include "db/Connection.h"
#include "db/EngineFailure.h"
#include "output/DiskFileListStore.h"
#include "output/WriteBankFile.h"
#include "output/diskTexts.h"
#include "platform/Accelerators.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FailureReport.h"
#include "platform/GrowingLayout.h"
#include "platform/Placement.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "rules/Amount.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// A quarter of an inch. It is added both to the dialog's height and to the top of OK and Cancel,
// so the line for the totals opens above the buttons.
constexpr int kTotalsRoom = 360;  // twips

// The size goes in as a real number because some faces here use fractions of a point, such as 9.6.
QFont fontOf(const QString& family, qreal points)
{
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

// Item i and its key go to the end of the other pair.
void moveItem(int i, QListWidget* from, QListWidget* fromKeys, QListWidget* to, QListWidget* toKeys)
{
    // Both texts are copied before anything is removed, and both lists lose the same row. takeItem
    // only detaches an item and hands it to the caller, so each must be deleted here.
    to->addItem(from->item(i)->text());
    toKeys->addItem(fromKeys->item(i)->text());
    delete from->takeItem(i);
    delete fromKeys->takeItem(i);
}

// Walks upwards, so several items moved at once arrive in reverse order.
void moveSelected(QListWidget* from, QListWidget* fromKeys, QListWidget* to, QListWidget* toKeys)
{
    // Taking a row out shifts the rows below it, so going from the last to the first keeps the
    // indexes still to be visited valid. With rows 1 and 3 selected, row 3 goes first and row 1 is
    // still row 1.
    for (int i = from->count() - 1; i >= 0; --i) {
        if (from->item(i)->isSelected())
            moveItem(i, from, fromKeys, to, toKeys);
    }
}

// A list without a current item moves nothing.
void moveCurrent(QListWidget* from, QListWidget* fromKeys, QListWidget* to, QListWidget* toKeys)
{
    // currentRow() is -1 when the list has no current item.
    const int i = from->currentRow();
    if (i >= 0 && i < from->count())
        moveItem(i, from, fromKeys, to, toKeys);
}

// The tip belongs to the whole list, not to one row, so it keeps this item's text until another
// click or a double click changes it.
void showCurrentAsToolTip(QListWidget* list)
{
    if (const QListWidgetItem* item = list->currentItem())
        list->setToolTip(item->text());
}

} // namespace

frmSaveToDisk::frmSaveToDisk(const QString& strConn, const QString& programFolder, Mode fun, const QDate& sDate,
                             const QDate& eDate, QWidget* parent)
    : QDialog(parent), conn(std::make_unique<Connection>(strConn)), m_programFolder(programFolder), m_fun(fun),
      m_sDate(sDate), m_eDate(eDate)
{
    // The order matters: the handlers and the filling use the widgets made by buildControls, and
    // the accelerators come last because they read the finished captions and may widen a button
    // among its placed neighbours.
    buildControls();
    connectHandlers();
    FillOutputLists();
    Accelerators::give(*this);
}

// Defined here, where Connection is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
frmSaveToDisk::~frmSaveToDisk() = default;

void frmSaveToDisk::buildControls()
{
    setObjectName(QStringLiteral("frmSaveToDisk"));
    setWindowTitle(DiskTexts::kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setFont(fontOf(SharedTexts::mingFont, 12));
    // The laid-out size, taller by one line for the control totals under the
    // lists, is the smallest; a larger window gives the two lists its growth
    // half each, and the buttons keep their places between and under them.
    const QSize laidOut = twipsRect(0, 0, 7308, 5064 + kTotalsRoom).size();
    // The height is 5064 + 360 = 5424 twips.
    auto* layout = new GrowingLayout(this, laidOut);
    resize(laidOut);
    // Takes the geometry that placed() has just set as the control's starting place, so a control
    // must be placed before it is passed here. The share says which part of the window's growth
    // goes to its left, top, width and height.
    const auto grows = [](GrowingLayout* in, QWidget* control, GrowthShare share = {}) {
        in->place(control, control->geometry(), share);
    };

    Label1 = placed(new QLabel(DiskTexts::kChooseFolder, this), QStringLiteral("Label1"), 240, 120, 1935, 255);
    lblPath = placed(new QLabel(this), QStringLiteral("lblPath"), 2160, 120, 4335, 375);
    lblPath->setFrameStyle(QFrame::Box | QFrame::Plain);
    cmdBrowser = placed(new QPushButton(DiskTexts::kBrowse, this), QStringLiteral("cmdBrowser"), 6600, 120, 615, 375);
    cmdBrowser->setFont(fontOf(SharedTexts::mingFont, 9.6));
    grows(layout, Label1);
    grows(layout, lblPath, {0, 0, 1, 0});
    grows(layout, cmdBrowser, {1, 0, 0, 0});

    // One face for a file's date and its description: the sans face has no
    // Chinese, and beside the Ming characters its digits came out heavier
    // and larger. The Ming face carries both at one size.
    const QFont listFont = fontOf(SharedTexts::mingFont, 9);
    // Builds one captioned box with its list. The list comes back through the reference parameter,
    // which sets the member, while the box is the return value. Across the window, Frame1 covers
    // 120 to 3255, the arrow buttons 3360 to 3855 and Frame2 3960 to 7095.
    const auto frame = [&](const QString& caption, const QString& name, const QString& listName, int left,
                           GrowthShare share, QListWidget*& list) {
        auto* box = placed(new QGroupBox(caption, this), name, left, 600, 3135, 3615);
        box->setFont(fontOf(SharedTexts::mingFont, 9.6));
        grows(layout, box, share);
        list = placed(new QListWidget(box), listName, 120, 240, 2895, 3120);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setFont(listFont);
        // A box lays out its contents inside its title and frame.
        const QRect inside = box->contentsRect();
        auto* inBox = new GrowingLayout(box, inside.size());
        // The list was placed in the box's own coordinates; taking off the top left corner of the
        // contents makes its position relative to the area this layout manages.
        inBox->place(list, list->geometry().translated(-inside.topLeft()), {0, 0, 1, 1});
        return box;
    };
    Frame1 = frame(DiskTexts::kCurrentFrame, QStringLiteral("Frame1"), QStringLiteral("lstCurrent"), 120,
                   {0, 0, 0.5, 1}, lstCurrent);
    Frame2 = frame(DiskTexts::kSelectedFrame, QStringLiteral("Frame2"), QStringLiteral("lstSelected"), 3960,
                   {0.5, 0, 0.5, 1}, lstSelected);

    cmdTR = placed(new QPushButton(DiskTexts::kToSelected, this), QStringLiteral("cmdTR"), 3360, 1680, 495, 375);
    cmdTL = placed(new QPushButton(DiskTexts::kToCurrent, this), QStringLiteral("cmdTL"), 3360, 2280, 495, 375);
    // Fits between the boxes, which end at 600 + 3615 = 4215, and the buttons, which start at 4440
    // + 360 = 4800.
    lblTotals = placed(new QLabel(this), QStringLiteral("lblTotals"), 240, 4290, 6855, 300);
    lblTotals->setFont(fontOf(SharedTexts::mingFont, 9.6));
    cmdOK = placed(new QPushButton(DiskTexts::kOK, this), QStringLiteral("cmdOK"), 1080, 4440 + kTotalsRoom, 1575, 495);
    cmdCancel = placed(new QPushButton(DiskTexts::kCancel, this), QStringLiteral("cmdCancel"), 4560, 4440 + kTotalsRoom,
                      1575, 495);
    // Half of the growth each way keeps the arrows centred: a window 100 wider and 40 higher moves
    // them 50 to the right and 20 down.
    grows(layout, cmdTR, {0.5, 0.5, 0, 0});
    grows(layout, cmdTL, {0.5, 0.5, 0, 0});
    grows(layout, lblTotals, {0, 1, 1, 0});
    grows(layout, cmdOK, {0.25, 1, 0, 0});
    grows(layout, cmdCancel, {0.75, 1, 0, 0});
    // Push buttons in a QDialog are auto-default, so Enter could press one of them; this turns
    // that off.
    for (QPushButton* button : {cmdBrowser, cmdTR, cmdTL, cmdOK, cmdCancel})
        button->setAutoDefault(false);

    // The key lists stay out of the layout and are hidden; they only store file numbers. As
    // children of the dialog they are deleted with it.
    lstCurrKey = new QListWidget(this);
    lstCurrKey->setObjectName(QStringLiteral("lstCurrKey"));
    lstSelKey = new QListWidget(this);
    lstSelKey->setObjectName(QStringLiteral("lstSelKey"));
    lstCurrKey->hide();
    lstSelKey->hide();
}

// Needs every widget from buildControls. The key lists have no connections, as only the move
// functions and the filling change them.
void frmSaveToDisk::connectHandlers()
{
    connect(lstCurrent, &QListWidget::itemClicked, this, &frmSaveToDisk::lstCurrent_Click);
    connect(lstSelected, &QListWidget::itemClicked, this, &frmSaveToDisk::lstSelected_Click);
    connect(lstCurrent, &QListWidget::itemDoubleClicked, this, &frmSaveToDisk::lstCurrent_DblClick);
    connect(lstSelected, &QListWidget::itemDoubleClicked, this, &frmSaveToDisk::lstSelected_DblClick);
    connect(cmdTR, &QPushButton::clicked, this, &frmSaveToDisk::cmdTR_Click);
    connect(cmdTL, &QPushButton::clicked, this, &frmSaveToDisk::cmdTL_Click);
    connect(cmdBrowser, &QPushButton::clicked, this, &frmSaveToDisk::cmdBrowser_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSaveToDisk::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSaveToDisk::cmdCancel_Click);
}

// Starts over: all four lists are emptied, so an earlier selection is lost. The files are read
// before the clearing, so a read that throws leaves the lists as they were. A mode other than File
// or History shows no files.
void frmSaveToDisk::FillOutputLists()
{
    const DiskFileListStore store(conn->db());
    QList<ListedFile> files;
    if (m_fun == Mode::File)
        files = store.currentFiles();
    else if (m_fun == Mode::History)
        files = store.historyFiles(m_sDate, m_eDate);
    for (QListWidget* list : {lstCurrent, lstCurrKey, lstSelected, lstSelKey})
        list->clear();
    // Text and number are appended in the same pass, which sets up the matching indexes.
    for (const ListedFile& file : files) {
        lstCurrent->addItem(file.text);
        lstCurrKey->addItem(file.fileno);
    }
    ShowTotals();
}

DiskFileSource frmSaveToDisk::source() const
{
    return m_fun == Mode::History ? DiskFileSource::History : DiskFileSource::Current;
}

// Asks the writer for a plan of the selected keys instead of adding up figures here. An empty
// selection is answered with zeros without asking. A refusal replaces the figures, with its
// message as the tool tip, so no stale total stays on view.
void frmSaveToDisk::ShowTotals()
{
    const QStringList keys = selectedKeys();
    // Removes the message of an earlier refusal, which would otherwise stay on a good total.
    lblTotals->setToolTip({});
    if (keys.isEmpty()) {
        lblTotals->setText(DiskTexts::kControlTotals.arg(0).arg(formatAmount(0)));
        return;
    }
    try {
        const DiskFileResult planned = bankFile().planned(source(), keys);
        // The record count fills the first marker and the amount the second; 1234567 is shown as
        // 1,234,567.
        lblTotals->setText(DiskTexts::kControlTotals.arg(planned.records).arg(formatAmount(planned.total)));
    } catch (const Failure& failure) {
        lblTotals->setText(DiskTexts::kControlTotalsRefused);
        lblTotals->setToolTip(failure.message());
    }
}

// Totals and writing both get their writer here, so they work with the same connection, program
// folder and clock.
WriteBankFile frmSaveToDisk::bankFile() const
{
    return WriteBankFile(conn->db(), conn->strConn(), m_programFolder, Clock::system());
}

// The keys keep the order of the selected list, which is the order in which the moves put them
// there.
QStringList frmSaveToDisk::selectedKeys() const
{
    QStringList keys;
    for (int i = 0; i < lstSelKey->count(); ++i)
        keys << lstSelKey->item(i)->text();
    return keys;
}

// True only when the writer's run has returned. Declined ends quietly; the other failures are
// reported and also give false. Handlers are tried from the top, so the general Failure stands
// last.
bool frmSaveToDisk::WriteDiskFile()
{
    Prompts& prompts = Prompts::instance();
    const QStringList keys = selectedKeys();
    try {
        // Checked before the name is asked, so the clerk does not type a name for a choice that is
        // refused.
        WriteBankFile::checkChoice(keys);
        const auto name = prompts.input(DiskTexts::kNamePrompt, SharedTexts::inputTitle, DiskTexts::kDefaultName);
        // A cancelled prompt and a blank name both end the attempt without a message.
        if (!name || name->trimmed().isEmpty())
            return false;
        PromptQuestions questions;
        // Assigned only after run returns, so a failed attempt keeps the result of an earlier
        // success.
        m_lastResult = bankFile().run({source(), keys, lblPath->text(), *name}, questions);
        return true;
    } catch (const Declined&) {
        return false;
    } catch (const ChoiceRefused& refused) {
        reportFailure(refused, SharedTexts::warningTitle);
    } catch (const Collision& collision) {
        // Another clerk changed a chosen file since its totals were shown:
        // they are shown anew and nothing is written.
        ShowTotals();
        reportFailure(collision, SharedTexts::warningTitle);
    } catch (const Failure& failure) {
        reportFailure(failure);
    }
    return false;
}

void frmSaveToDisk::lstCurrent_Click()
{
    showCurrentAsToolTip(lstCurrent);
}

void frmSaveToDisk::lstSelected_Click()
{
    showCurrentAsToolTip(lstSelected);
}

void frmSaveToDisk::lstCurrent_DblClick()
{
    // A double click moves just the current item, even when several are selected. The tips are
    // cleared because the item they describe has changed lists.
    moveCurrent(lstCurrent, lstCurrKey, lstSelected, lstSelKey);
    lstCurrent->setToolTip({});
    lstSelected->setToolTip({});
    ShowTotals();
}

void frmSaveToDisk::lstSelected_DblClick()
{
    moveCurrent(lstSelected, lstSelKey, lstCurrent, lstCurrKey);
    lstCurrent->setToolTip({});
    lstSelected->setToolTip({});
    ShowTotals();
}

void frmSaveToDisk::cmdTR_Click()
{
    // Moves every selected item, unlike the double click; with none selected the totals are simply
    // worked out again.
    moveSelected(lstCurrent, lstCurrKey, lstSelected, lstSelKey);
    ShowTotals();
}

void frmSaveToDisk::cmdTL_Click()
{
    moveSelected(lstSelected, lstSelKey, lstCurrent, lstCurrKey);
    ShowTotals();
}

void frmSaveToDisk::cmdBrowser_Click()
{
    // An empty answer keeps the folder already shown. The label is where the folder is stored:
    // WriteDiskFile reads it from there.
    const QString folder = Prompts::instance().chooseFolder(this, DiskTexts::kFolderBrowserTitle);
    if (!folder.isEmpty())
        lblPath->setText(folder);
}

void frmSaveToDisk::cmdOK_Click()
{
    // On a refusal, a failure or a cancelled prompt the dialog stays open with its selection,
    // ready for another try.
    if (!WriteDiskFile())
        return;
    Prompts::instance().tell(DiskTexts::kDone, SharedTexts::messageTitle);
    accept();
}

void frmSaveToDisk::cmdCancel_Click()
{
    // Moves change only the list widgets, so there is nothing to undo.
    reject();
}
