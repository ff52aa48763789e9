/*
 * Runs the window's view of one open transfer file: its grid, total, state line and buttons.
 * chooseFile() sets the file number and openFile() leads to bindFileGrid(), which builds a fresh
 * FileEntryModel and connects its signals to the total, the state and the collision handling.
 * Adding, editing and deleting first pass the questions for a written file; when another clerk
 * changed the data meanwhile, a Collision leads to a fresh reading and a message. drop() deletes
 * the model and sets m_entries to null, which methods that can run without an open file test for.
 */
#include "transfers/FileView.h"

#include "db/AuditTrail.h"
#include "db/EngineFailure.h"
#include "history/AmountDelegate.h"
#include "platform/CheckedCellDelegate.h"
#include "platform/FailureReport.h"
#include "platform/GridRows.h"
#include "platform/GrowingLayout.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "platform/Twips.h"
#include "rules/Amount.h"
#include "sheets/FileSheetMenu.h"
#include "shell/MainWindowPlaces.h"
#include "shell/ViewControls.h"
#include "shell/ViewHost.h"
#include "shell/texts.h"
#include "transfers/CutOff.h"
#include "transfers/FileEntryModel.h"
#include "transfers/FileEntryStore.h"
#include "transfers/FileReleaseStore.h"
#include "transfers/TransferFileStore.h"
#include "transfers/frmAddFile.h"
#include "transfers/frmFileAdd.h"
#include "transfers/texts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

using namespace TransferTexts;
using MainWindowPlaces::belowToolbar;

FileView::FileView(ViewHost& host, QWidget* area, GrowingLayout& layout, QStatusBar* statusBar)
    : QObject(area), m_host(host)
{
    createControls(area, layout, statusBar);
}

FileView::~FileView() = default;

void FileView::createControls(QWidget* area, GrowingLayout& layout, QStatusBar* statusBar)
{
    const auto named = [](QWidget* control, const char* name, bool visible) {
        control->setObjectName(QString::fromLatin1(name));
        control->setVisible(visible);
    };
    // Visible until the start-up hides them, as the window always had them.
    cmdAddFile = new QPushButton(ShellTexts::cmdAddFile, area);
    named(cmdAddFile, "cmdAddFile", true);
    layout.place(cmdAddFile, belowToolbar(240, 880, 1215, 375));
    cmdDelFile = new QPushButton(ShellTexts::cmdDelFile, area);
    named(cmdDelFile, "cmdDelFile", true);
    layout.place(cmdDelFile, belowToolbar(1560, 880, 1215, 375));
    // The stores throw Failure, and Qt does not support exceptions that leave a slot, so the click
    // handlers run inside reportingFailure().
    connect(cmdAddFile, &QPushButton::clicked, this, [this] { reportingFailure([this] { cmdAddFile_Click(); }); });
    connect(cmdDelFile, &QPushButton::clicked, this, [this] { reportingFailure([this] { cmdDelFile_Click(); }); });

    label2 = new QLabel(ShellTexts::label2, area);
    named(label2, "label2", true);
    layout.place(label2, belowToolbar(2880, 960, 1215, 255));
    labFDesrc = new QLabel(area);
    named(labFDesrc, "labFDesrc", true);
    layout.place(labFDesrc, belowToolbar(4080, 960, 2412, 252));
    placeTotalLabels(area, layout, Label1, lbTotal);

    DataGrid1 = placeDataGrid(area, layout);
    // The client's sheet: its amounts into the open file, or the sheet to fill in.
    new FileSheetMenu(
        DataGrid1,
        [this]() -> std::optional<FileSheetMenu::OpenFile> {
            // The file number is read when the menu asks, not when the menu is made, so it is that
            // of the file open at that moment.
            if (!isOpen())
                return std::nullopt;
            return FileSheetMenu::OpenFile{m_host.strConn(), m_fileno, m_host.programFolder()};
        },
        [this] { reload(); });

    // The open file's state (written to disk, changed since): the row of the
    // description has no room left beside the file buttons and the total.
    labFState = new QLabel(statusBar);
    labFState->setObjectName(QStringLiteral("labFState"));
    labFState->setContentsMargins(0, 0, twips(120), 0);  // clear of the window's edge
    statusBar->addPermanentWidget(labFState);
    labFState->hide();
    cmdRelease = new QPushButton(TransferTexts::releaseCommand, statusBar);
    cmdRelease->setObjectName(QStringLiteral("cmdRelease"));
    statusBar->addPermanentWidget(cmdRelease);
    cmdRelease->hide();
    connect(cmdRelease, &QPushButton::clicked, this, [this] { reportingFailure([this] { ReleaseCommand(); }); });
}

void FileView::hideAll()
{
    for (QWidget* control : std::initializer_list<QWidget*>{lbTotal, Label1, DataGrid1, label2, labFDesrc, labFState,
                                                            cmdRelease})
        control->hide();
}

void FileView::hideFileButtons()
{
    cmdAddFile->hide();
    cmdDelFile->hide();
}

void FileView::showFileLabels(bool shown)
{
    for (QWidget* label : std::initializer_list<QWidget*>{lbTotal, Label1, labFDesrc, label2, labFState})
        label->setVisible(shown);
}

bool FileView::chooseFile()
{
    // The dialog gets its two ways of making a file as callbacks, each building a store on the
    // host's connection for that one call.
    FileOpening opening{
        [this](const QString& description, const QString& memo) {
            return TransferFileStore(m_host.db(), m_host.clock()).createFile(description, memo);
        },
        [this](FileSource source, const QString& key, const QString& description, const QString& memo) {
            return TransferFileStore(m_host.db(), m_host.clock()).copyFile(source, key, description, memo);
        }};
    frmFileAdd dialog(DataGrid1->window(), m_host.strConn(), m_host.clock(), std::move(opening));
    Prompts::instance().run(dialog);
    // Without a choice m_fileno keeps its value, which lets cmdAddFile_Click() leave the file on
    // screen as it is.
    if (!dialog.chosenFile())
        return false;
    m_fileno = *dialog.chosenFile();
    return true;
}

void FileView::ShowCurrentFile()
{
    if (!TransferFileStore(m_host.db(), m_host.clock()).hasEmployees()) {
        Prompts::instance().tell(NoEmployees, SharedTexts::warningTitle);
        m_host.setMode(Mode::Employees);
        m_host.SetToolbarState(QStringLiteral("init"));
        m_host.HideAllViews();
        return;
    }
    // The old model goes before the dialog opens, so a cancelled choice ends with no file open and
    // the toolbar in its initial state.
    drop();
    m_host.SetToolbarState(QStringLiteral("init"));
    m_host.SetToolbarState(QStringLiteral("mFile"));
    m_host.HideAllViews();
    if (!chooseFile()) {
        m_host.SetToolbarState(QStringLiteral("init"));
        return;
    }
    cmdAddFile->show();
    cmdDelFile->show();
    openFile(m_fileno);
    showFileLabels(true);
}

void FileView::cmdAddFile_Click()
{
    if (chooseFile())  // else the file on screen stays
        openFile(m_fileno);
}

// The number is set first because bindFileGrid() builds the model from it, and the description
// comes last because it is read from that model's first entry. Callers here pass m_fileno itself,
// for which the assignment changes nothing.
void FileView::openFile(const QString& fileno)
{
    m_fileno = fileno;
    DataGrid1->show();
    bindFileGrid();
    showFileDescription();
}

void FileView::bindFileGrid()
{
    commitGridEdit();  // a new model would drop what is being typed
    auto* model = new FileEntryModel(m_host.strConn(), m_fileno, this);
    // m_openFileWritten comes from the last showFileState(). Once an edit has turned a written
    // file into a modified one, that call clears the flag, and later edits refresh only the total.
    connect(model, &FileEntryModel::entryWritten, this, [this] {
        showFileTotal();
        // Only a written file changes state by an edit: others read nothing.
        if (m_openFileWritten)
            showFileState();
    });
    // The amount column widens for a longer amount. Only the written cell is
    // measured: fitting the column to its contents would walk the rows on
    // every keystroke's commit.
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& cell) {
        if (cell.column() != FileEntryModel::Amount)
            return;
        // One pixel more makes room for the grid line: a hint of 80 needs 81 while the grid is
        // shown. A column already 90 wide stays so, since this handler only widens.
        const int needed = DataGrid1->sizeHintForIndex(cell).width() + (DataGrid1->showGrid() ? 1 : 0);
        if (needed > DataGrid1->columnWidth(FileEntryModel::Amount))
            DataGrid1->setColumnWidth(FileEntryModel::Amount, needed);
    });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this] { DataGrid1->resizeColumnToContents(FileEntryModel::Amount); });
    // Told once the grid has finished with its editor.
    connect(model, &FileEntryModel::writeFailed, this,
            [](const QString& text, const QString& title) { Prompts::instance().tell(text, title); },
            Qt::QueuedConnection);
    // Read anew only once the grid has let go of the old model.
    connect(model, &FileEntryModel::collided, this, &FileView::reloadCollidedFile, Qt::QueuedConnection);
    // The grid moves to the new model before the old one is deleted, so it never holds a deleted
    // model. m_entries must be set before the calls below, which read the total and the state
    // through it.
    DataGrid1->setModel(model);
    delete m_entries;
    m_entries = model;
    SetFileColumns();
    standOnFirstRow(DataGrid1);
    showFileTotal();
    showFileState();
}

// Builds a new model and so returns to the first row, after committing an open edit. reload()
// instead keeps the model and stays near the current cell.
void FileView::readAgain()
{
    if (m_entries)
        bindFileGrid();
}

void FileView::reload()
{
    if (!m_entries)
        return;
    // Held across the rereading for its row and column numbers only; it must not be used to reach
    // data afterwards.
    const QModelIndex current = DataGrid1->currentIndex();
    m_entries->readAll();
    DataGrid1->resizeColumnToContents(FileEntryModel::Amount);  // a longer amount fits, as after an insert
    showFileTotal();
    showFileState();
    // Tested before the description and the position, which both need an entry. A file whose last
    // entry is gone no longer exists, so the view closes.
    if (m_entries->entries().isEmpty()) {
        backToStart();
        return;
    }
    showFileDescription();
    standNear(DataGrid1, current.row(), current.column());
}

void FileView::drop()
{
    // Can run with no file open, as it may from ShowCurrentFile(): deleting a null pointer does
    // nothing.
    DataGrid1->hide();
    DataGrid1->setModel(nullptr);
    delete m_entries;
    m_entries = nullptr;
}

void FileView::backToStart()
{
    drop();
    m_host.HideAllViews();
    m_host.SetToolbarState(QStringLiteral("init"));
}

void FileView::showFileDescription()
{
    if (!m_entries->entries().isEmpty() && !m_entries->entries().constFirst().description.isNull())
        labFDesrc->setText(m_entries->entries().constFirst().description);
}

void FileView::showFileState()
{
    if (!m_entries)
        return;
    const FileState state = m_entries->fileState();
    // The stage text has to be set before showReleaseState(), which appends to whatever the label
    // holds. Calling that method again without this line would append the release text twice.
    labFState->setText(state.text());
    m_openFileWritten = state.isWritten();
    showReleaseState();
}

// Tells whether the change may go on and hands back the warnings the clerk passed, giving them to
// the model as well. Without a model the file is judged as a draft. Each call replaces the model's
// overrides, so those of an earlier change do not carry over.
bool FileView::mayChangeFile(WrittenFileChange::Change change, QStringList& overrides)
{
    PromptQuestions questions;
    const bool may =
        WrittenFileChange::mayChange(m_entries ? m_entries->fileState() : FileState{}, change, questions);
    overrides = questions.overrides();
    if (m_entries)
        m_entries->setOverrides(overrides);
    return may;
}

void FileView::showFileTotal()
{
    lbTotal->setText(formatAmount(m_entries->total()));
}

void FileView::SetFileColumns()
{
    QAbstractItemModel* model = DataGrid1->model();
    const QStringList captions = FileColumnCaptions.split(u';');
    // Captions go to columns by position: the first part of the text belongs to column 0, which is
    // hidden and skipped here. value(i) gives an empty caption when the text has too few parts.
    for (int i = 1; i <= model->columnCount() - 3; ++i)
        model->setHeaderData(i, Qt::Horizontal, captions.value(i));
    // Sequence number, file number and description stay out of sight; the
    // model itself keeps every column but amount and memo locked.
    for (const int hidden : {FileEntryModel::Seqno, FileEntryModel::Fileno, FileEntryModel::Description}) {
        DataGrid1->setColumnHidden(hidden, true);
        DataGrid1->horizontalHeader()->setSectionResizeMode(hidden, QHeaderView::Fixed);
    }
    // This method runs for every new model while the grid lives on, so the cast finds the delegate
    // of an earlier run and no second one is made.
    if (!qobject_cast<AmountDelegate*>(DataGrid1->itemDelegateForColumn(FileEntryModel::Amount)))
        DataGrid1->setItemDelegateForColumn(FileEntryModel::Amount, new AmountDelegate(DataGrid1));
    // The question comes as the cell opens, never from inside the model's write.
    const auto gate = [this](const QModelIndex& index) {
        // A cell of some other model opens without a question. The overrides collected here can be
        // dropped, as mayChangeFile() has already given them to the model.
        QStringList overrides;
        return index.model() != m_entries || mayChangeFile(WrittenFileChange::Change::SetEntry, overrides);
    };
    for (QAbstractItemDelegate* delegate :
         {DataGrid1->itemDelegate(), DataGrid1->itemDelegateForColumn(FileEntryModel::Amount)}) {
        if (auto* checked = qobject_cast<CheckedCellDelegate*>(delegate))
            checked->setEditGate(gate);
    }
    // The other columns fit their contents, so that amounts are read whole.
    for (const int fitted : {FileEntryModel::Id, FileEntryModel::Acno, FileEntryModel::Amount, FileEntryModel::Memo})
        DataGrid1->resizeColumnToContents(fitted);
    DataGrid1->setColumnWidth(FileEntryModel::Name, twips(2000));
    // Amounts are typed straight over the cell; Enter writes and moves on.
    DataGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
}

void FileView::commitGridEdit()
{
    commitOpenEditor(DataGrid1);
}

// Called by the model's queued signal and by changedAsShown(). The grid is rebuilt before the
// message appears, so the clerk reads it with the view already up to date.
void FileView::reloadCollidedFile(const QString& text)
{
    bindFileGrid();
    if (!m_entries->entries().isEmpty())
        showFileDescription();
    else  // the file is gone
        backToStart();
    Prompts::instance().tell(text, SharedTexts::warningTitle);
}

// Catches only Collision; other failures pass on to the caller. False means that the grid has been
// rebuilt or the view closed and the clerk told, so the caller must stop and not use rows or
// indexes it took before.
bool FileView::changedAsShown(const std::function<void()>& change)
{
    try {
        change();
        return true;
    } catch (const Collision& collision) {
        reloadCollidedFile(collision.message());
        return false;
    }
}

bool FileView::AddFileEntry()
{
    QStringList overrides;
    if (!mayChangeFile(WrittenFileChange::Change::AddEntry, overrides))
        return false;
    // The entry goes in under the warnings the clerk passed, named in its audit row.
    frmAddFile dialog(DataGrid1->window(), m_host.strConn(), [&](const EntryDraft& draft) -> std::optional<Refusal> {
        FileEntryStore store(m_host.db());
        if (auto refusal = store.check(draft))
            return refusal;
        // Must be made before addToFile() and stay in scope until it returns, so that the passed
        // warnings are in force while the entry is written.
        const AuditOverrides passed(m_host.db(), overrides);
        store.addToFile(m_fileno, draft);
        return std::nullopt;
    });
    // The callback above does the writing; what follows only brings the view up to date.
    if (Prompts::instance().run(dialog) != QDialog::Accepted)
        return false;
    // The grid takes the new entry in its place; the description label stays.
    if (m_entries)
        m_entries->readAddedEntries();
    else
        bindFileGrid();
    showFileState();
    DataGrid1->setFocus();
    return true;
}

void FileView::deleteCurrentEntry()
{
    // Without a current record there is nothing to delete, and nothing is.
    const QModelIndex current = DataGrid1->currentIndex();
    if (!m_entries || DataGrid1->model() != m_entries || !current.isValid()) {
        Prompts::instance().tell(NothingToDelete, SharedTexts::messageTitle);
        return;
    }
    QStringList overrides;
    if (!mayChangeFile(WrittenFileChange::Change::DeleteEntry, overrides))
        return;
    if (!changedAsShown([&] { m_entries->removeEntry(current.row()); }))
        return;
    if (!m_entries->entries().isEmpty()) {
        showFileState();
        Prompts::instance().tell(Deleted, SharedTexts::messageTitle);
        return;
    }
    // A file without entries no longer exists.
    backToStart();
    Prompts::instance().tell(NoDataLeft, SharedTexts::messageTitle);
}

void FileView::cmdDelFile_Click()
{
    // Entries another clerk added or changed meanwhile are not deleted unseen.
    const auto shown = m_entries ? std::optional(m_entries->entries()) : std::nullopt;
    PromptQuestions questions;
    bool deleted = false;
    // Two ways lead out early: a Collision, after which the view has been read anew, and a run()
    // that returns false, which leaves the file on screen untouched.
    if (!changedAsShown([&] {
            deleted = WrittenFileChange::run(
                m_host.db(), m_fileno, WrittenFileChange::Change::DeleteFile, questions,
                [&] { TransferFileStore(m_host.db(), m_host.clock()).deleteFile(m_fileno, shown); });
        })
        || !deleted)
        return;
    drop();
    showFileLabels(false);
    m_host.SetToolbarState(QStringLiteral("init"));
    ShowCurrentFile();
}

void FileView::CloseFileToHistory()
{
    // History gets the file as the grid shows it, or nothing.
    std::optional<CutOffResult> result;
    const auto shown = m_entries ? std::optional(m_entries->entries()) : std::nullopt;
    PromptQuestions questions;
    // A Collision, or a run that gives no result, ends here with the file not closed. Any result
    // closes the view, even NoSuchFile, which is told first.
    if (!changedAsShown([&] {
            result = CutOff::run(m_host.programFolder(), m_host.db(), m_host.clock(), m_fileno, questions, shown);
        })
        || !result)
        return;
    if (result->outcome == CutOffResult::Outcome::NoSuchFile)
        Prompts::instance().tell(NoSuchFile, SharedTexts::warningTitle);
    backToStart();
    ShowCurrentFile();
}

void FileView::ReleaseCommand()
{
    // release() makes its own checks and throws Failure, so a button left enabled by an older
    // reading cannot get round them. The new state is shown only when it succeeds.
    FileReleaseStore(m_host.db(), m_host.clock()).release(m_fileno);
    showFileState();
}

void FileView::showReleaseState()
{
    // Hidden first, so that both early returns leave it hidden: no open file, or a company that
    // requires no release.
    cmdRelease->hide();
    if (!m_entries)
        return;
    const FileReleaseStore store(m_host.db(), m_host.clock());
    if (!store.required())
        return;
    labFState->setText(labFState->text() + u'　' + FileReleaseStore::textOf(store.of(m_fileno)));
    // Holds the reason against a release, in the order release() checks them: the missing duty,
    // then the clerk's own work. If preparer and me() are both "amy", the button is shown disabled
    // with that reason as its tooltip; if the preparer is empty or "ben", amy can press it.
    QString why = store.whyNotReleaser().value_or(QString());
    if (why.isEmpty()) {
        const QString preparer = store.preparerOf(m_fileno);
        if (!preparer.isEmpty() && preparer == store.me())
            why = TransferTexts::releaseByPreparer.arg(m_fileno, preparer);
    }
    cmdRelease->setEnabled(why.isEmpty());
    cmdRelease->setToolTip(why);
    cmdRelease->show();
}

void FileView::applyDuties(const LoginDuties& duties)
{
    if (!duties.notClerk.isEmpty())
        cmdDelFile->setEnabled(false);
    // Set in either case: an empty text takes away the tooltip of an earlier call.
    cmdDelFile->setToolTip(duties.notClerk);
}
