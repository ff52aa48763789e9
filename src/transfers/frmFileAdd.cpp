/*
 * Lets the clerk pick a current or history file and ends with one file number in m_chosen, or
 * none. The lists are filled once during construction through the dialog's own connection, each
 * beside a hidden list of file numbers that is read by row. Loading just hands back the selected
 * number, while creating and copying first ask for texts and then go through the callbacks in
 * m_opening. A callback that throws leaves the dialog open.
 */
#include "transfers/frmFileAdd.h"

#include "db/Connection.h"
#include "platform/Accelerators.h"
#include "platform/FailureReport.h"
#include "platform/Placement.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "transfers/FileReleaseStore.h"
#include "transfers/FileStateStore.h"
#include "transfers/TransferFileStore.h"
#include "transfers/frmDesrc.h"
#include "transfers/texts.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace TransferTexts;

namespace {
// The key list's entry at the index of the visible list's selected item;
// empty when nothing is selected.
QString selectedKey(const QListWidget* list, const QListWidget* keys)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return {};
    // The two lists are matched by position alone: with the third file selected, row is 2 and the
    // number comes from row 2 of keys. Sorting or filtering one list without the other would open
    // the wrong file.
    const QListWidgetItem* key = keys->item(list->row(selected.constFirst()));
    return key ? key->text().trimmed() : QString();
}
}

frmFileAdd::frmFileAdd(QWidget* owner, const QString& strConn, const Clock& clock, FileOpening opening)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_opening(std::move(opening))
{
    setObjectName(QStringLiteral("frmFileAdd"));
    setWindowTitle(FileAddCaption);
    setFixedSize(twips(6168), twips(7428));
    const QFont ming(SharedTexts::mingFont, 12);

    Option1 = placed(new QRadioButton(CurrentOption, this), QStringLiteral("Option1"), 360, 240, 5295, 375);
    Frame1 = placed(new QGroupBox(this), QStringLiteral("Frame1"), 360, 600, 5295, 2775);
    lstCurr = placed(new QListWidget(Frame1), QStringLiteral("lstCurr"), 120, 240, 5055, 2388);
    Option2 = placed(new QRadioButton(HistoryOption, this), QStringLiteral("Option2"), 360, 3480, 5295, 375);
    Frame2 = placed(new QGroupBox(this), QStringLiteral("Frame2"), 360, 3840, 5295, 2775);
    lstHis = placed(new QListWidget(Frame2), QStringLiteral("lstHis"), 120, 240, 5055, 2388);
    lstCurrKey = new QListWidget(this);
    lstCurrKey->setObjectName(QStringLiteral("lstCurrKey"));
    lstHisKey = new QListWidget(this);
    lstHisKey->setObjectName(QStringLiteral("lstHisKey"));
    lstCurrKey->hide();
    lstHisKey->hide();
    const auto button = [this, &ming](const QString& caption, const char* name, int left) {
        auto* b = placed(new QPushButton(caption, this), QString::fromLatin1(name), left, 6840, 1215, 375);
        b->setFont(ming);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a list
        // would then press one of them as well as activate the item.
        b->setAutoDefault(false);
        return b;
    };
    cmdAdd = button(NewButton, "cmdAdd", 360);
    cmdCopy = button(CopyButton, "cmdCopy", 1800);
    cmdLoad = button(LoadButton, "cmdLoad", 3240);
    cmdCancel = button(CancelButton, "cmdCancel", 4680);
    Option1->setFont(ming);
    Option2->setFont(ming);

    // Set before the signals are connected, so Option1_Click does not run during construction;
    // that is why lstHis is disabled by hand on the next line.
    Option1->setChecked(true);
    lstHis->setEnabled(false);
    // A switch makes both radio buttons emit toggled, one with false and one with true; only the
    // one turned on may act.
    connect(Option1, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen)
            Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen)
            Option2_Click();
    });
    connect(cmdLoad, &QPushButton::clicked, this, &frmFileAdd::cmdLoad_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmFileAdd::cmdAdd_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmFileAdd::cmdCopy_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter or a double-click on a file opens it, as its button does; a
    // closed file can only be copied.
    connect(lstCurr, &QListWidget::itemActivated, this, &frmFileAdd::cmdLoad_Click);
    connect(lstHis, &QListWidget::itemActivated, this, &frmFileAdd::cmdCopy_Click);

    // The order matters: the store is built on the connection's database, and FillFileLists reads
    // through both.
    m_connection = std::make_unique<Connection>(strConn);
    m_store = std::make_unique<TransferFileStore>(m_connection->db(), clock);
    FillFileLists();
    Accelerators::give(*this);
}

// Connection is only declared in the header, so the unique_ptr holding it must be destroyed where
// the type is complete.
frmFileAdd::~frmFileAdd() = default;

// A draft shows its description alone; a file sent to the bank says so beside it.
static QString withState(const QString& description, const FileState& state)
{
    return state.stage == FileState::Stage::Draft ? description : description + u'　' + state.text();
}

// Appends without clearing, so a second run would show each file twice.
void frmFileAdd::FillFileLists()
{
    const FileStateStore states(m_connection->db());
    const FileReleaseStore releases(m_connection->db());
    const bool releasesShown = releases.required();
    // The releases are read in one go rather than file by file, and not at all when none are
    // required.
    const QHash<QString, FileRelease> released = releasesShown ? releases.all() : QHash<QString, FileRelease>();
    // Where releases are required, each file says whether it is released.
    const auto shown = [&](const TransferFileItem& file, const FileState& state) {
        const QString text = withState(file.description, state);
        if (!releasesShown)
            return text;
        // A file without a release is still labelled: textOf then gets an empty optional.
        const auto release = released.constFind(file.fileno);
        return text + u'　'
            + FileReleaseStore::textOf(release == released.cend() ? std::nullopt : std::optional(*release));
    };
    const QHash<QString, FileState> current = states.all(FileSource::Current);
    for (const TransferFileItem& file : m_store->currentFiles()) {
        // value yields a default FileState for a number that the states do not contain, so such a
        // file is listed too.
        lstCurr->addItem(shown(file, current.value(file.fileno)));
        // Must follow each addItem on the visible list, or the rows of the two lists no longer
        // match.
        lstCurrKey->addItem(file.fileno);
    }
    const QHash<QString, FileState> history = states.all(FileSource::History);
    for (const TransferFileItem& file : m_store->historyFiles()) {
        lstHis->addItem(shown(file, history.value(file.fileno)));
        lstHisKey->addItem(file.fileno);
    }
}

// Clearing the other list's selection leaves at most the chosen side with a selected file. Copying
// stays possible on both sides, so only cmdLoad changes.
void frmFileAdd::Option1_Click()
{
    lstHis->clearSelection();
    lstCurr->setEnabled(true);
    lstHis->setEnabled(false);
    cmdLoad->setEnabled(true);
}

void frmFileAdd::Option2_Click()
{
    // A history file cannot be loaded for editing, only copied.
    lstCurr->clearSelection();
    lstCurr->setEnabled(false);
    lstHis->setEnabled(true);
    cmdLoad->setEnabled(false);
}

// Serves the button and an activated item alike. It goes by the selection in lstCurr, so a history
// file can never be loaded through it.
void frmFileAdd::cmdLoad_Click()
{
    const QString key = selectedKey(lstCurr, lstCurrKey);
    if (key.isEmpty()) {
        Prompts::instance().tell(NothingToLoad, SharedTexts::warningTitle);
        return;
    }
    m_chosen = key;
    accept();
}

// Shared end of creating and copying: the message is shown while this dialog is still open, and
// accept then returns the number to the caller.
void frmFileAdd::opened(const QString& fileno, const QString& message)
{
    m_chosen = fileno;
    Prompts::instance().tell(message, SharedTexts::messageTitle);
    accept();
}

// The description and memo typed into frmDesrc; bln tells whether they were.
bool frmFileAdd::askDescription()
{
    frmDesrc desrcDialog(this);
    Prompts::instance().run(desrcDialog);
    const std::optional<FileDescription> typed = desrcDialog.description();
    // After a cancel both texts are emptied as well, so nothing from an earlier attempt stays in
    // the members.
    bln = typed.has_value();
    desrc = typed ? typed->desrc : QString();
    memo = typed ? typed->memo : QString();
    return bln;
}

void frmFileAdd::cmdAdd_Click()
{
    if (!askDescription())
        return;
    QString created;
    if (reportingFailure([&] { created = m_opening.create(desrc, memo); }))
        opened(created, Created);
}

// Either the description and memo typed into frmDesrc, or the description
// alone from an input box, leaving the memos to the copy's memo rule.
bool frmFileAdd::askDescriptionForCopy()
{
    // Yes leads to frmDesrc for both texts. No asks for the description only, and memo stays empty
    // as cmdCopy_Click left it, which tells the copy to work from the entries' own memos.
    if (Prompts::instance().ask(ChangeMemo, SharedTexts::questionTitle))
        return askDescription();
    const auto answer = Prompts::instance().input(EnterDescription, SharedTexts::inputTitle, DescriptionPreset);
    // A refused description ends the copy without a word, as a cancel does.
    if (!answer || TransferFileStore::checkCopyDescription(*answer))
        return false;
    desrc = *answer;
    return true;
}

void frmFileAdd::cmdCopy_Click()
{
    // The dialog stays open after a failed copy. Without clearing, a memo typed for that attempt
    // would be sent along with a later copy that asks for the description only.
    memo.clear();
    desrc.clear();
    // One flag picks both the list to read and the FileSource passed on, so a number is never
    // looked up on the wrong side.
    const bool fromCurrent = Option1->isChecked();
    const QString key = fromCurrent ? selectedKey(lstCurr, lstCurrKey) : selectedKey(lstHis, lstHisKey);
    if (key.isEmpty()) {
        Prompts::instance().tell(NothingToCopy, SharedTexts::warningTitle);
        return;
    }
    if (!askDescriptionForCopy())
        return;
    std::optional<QString> copied;
    // A throw and an empty result end differently: after a throw the clerk can try again here,
    // while an empty result means there was nothing to copy and closes the dialog.
    if (!reportingFailure([&] {
            copied = m_opening.copy(fromCurrent ? FileSource::Current : FileSource::History, key, desrc, memo);
        }))
        return;
    if (copied) {
        opened(*copied, Copied);
        return;
    }
    // m_chosen is still unset at this point, so the caller sees no file chosen.
    Prompts::instance().tell(CopyFailed, SharedTexts::messageTitle);
    reject();
}
