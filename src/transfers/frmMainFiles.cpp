#include "shell/frmMain.h"

#include "db/AuditTrail.h"
#include "db/Connection.h"
#include "db/EngineFailure.h"
#include "employees/EmployeeGridModel.h"
#include "history/AmountDelegate.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "platform/GridRows.h"
#include "platform/SharedTexts.h"
#include "platform/Twips.h"
#include "platform/CheckedCellDelegate.h"
#include "rules/HistoryDate.h"
#include "rules/Amount.h"
#include "transfers/CutOff.h"
#include "transfers/EmployeeDeletion.h"
#include "transfers/EmployeeDeletionStore.h"
#include "transfers/FileEntryModel.h"
#include "transfers/FileEntryStore.h"
#include "transfers/TransferFileStore.h"
#include "transfers/WrittenFileChange.h"
#include "transfers/frmAddFile.h"
#include "transfers/frmDelete.h"
#include "transfers/frmFileAdd.h"
#include "transfers/texts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace TransferTexts;

// Runs the file dialog; true when a file was loaded, created or copied.
bool frmMain::chooseFile()
{
    Connection connection(strConn);
    FileOpening opening{
        [&](const QString& description, const QString& memo) {
            return TransferFileStore(connection.db(), clock()).createFile(description, memo);
        },
        [&](FileSource source, const QString& key, const QString& description, const QString& memo) {
            return TransferFileStore(connection.db(), clock()).copyFile(source, key, description, memo);
        }};
    frmFileAdd dialog(this, strConn, clock(), std::move(opening));
    Prompts::instance().run(dialog);
    bln = dialog.chosenFile().has_value();
    if (bln)
        fileno = *dialog.chosenFile();
    return bln;
}

void frmMain::ShowCurrentFile()
{
    if (!TransferFileStore(conn->db(), clock()).hasEmployees()) {
        Prompts::instance().tell(NoEmployees, SharedTexts::warningTitle);
        fun = Mode::Employees;
        SetToolbarState(QStringLiteral("init"));
        HideAllViews();
        return;
    }
    dropFileGrid();
    SetToolbarState(QStringLiteral("init"));
    SetToolbarState(QStringLiteral("mFile"));
    HideAllViews();
    if (!chooseFile()) {
        SetToolbarState(QStringLiteral("init"));
        return;
    }
    cmdAddFile->show();
    cmdDelFile->show();
    DataGrid1->show();
    bindFileGrid();
    showFileDescription();
    for (QWidget* label : std::initializer_list<QWidget*>{lbTotal, Label1, labFDesrc, label2, labFState})
        label->show();
}

void frmMain::cmdAddFile_Click()
{
    if (!chooseFile())
        return;  // the file on screen stays
    DataGrid1->show();
    bindFileGrid();
    showFileDescription();
}

void frmMain::bindFileGrid()
{
    commitGridEdit();  // a new model would drop what is being typed
    auto* model = new FileEntryModel(strConn, fileno, this);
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
        const int needed = DataGrid1->sizeHintForIndex(cell).width() + (DataGrid1->showGrid() ? 1 : 0);
        if (needed > DataGrid1->columnWidth(FileEntryModel::Amount))
            DataGrid1->setColumnWidth(FileEntryModel::Amount, needed);
    });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this] { DataGrid1->resizeColumnToContents(FileEntryModel::Amount); });
    // Told once the grid has finished with its editor.
    connect(model, &FileEntryModel::writeFailed, this, &frmMain::tellGridFailure, Qt::QueuedConnection);
    // Read anew only once the grid has let go of the old model.
    connect(model, &FileEntryModel::collided, this, &frmMain::reloadCollidedFile, Qt::QueuedConnection);
    DataGrid1->setModel(model);
    delete fileEntries;
    fileEntries = model;
    SetFileColumns();
    standOnFirstRow(DataGrid1);
    showFileTotal();
    showFileState();
}

void frmMain::dropFileGrid()
{
    DataGrid1->hide();
    DataGrid1->setModel(nullptr);
    delete fileEntries;
    fileEntries = nullptr;
}

void frmMain::showFileDescription()
{
    if (!fileEntries->entries().isEmpty() && !fileEntries->entries().constFirst().description.isNull())
        labFDesrc->setText(fileEntries->entries().constFirst().description);
}

void frmMain::showFileState()
{
    if (!fileEntries)
        return;
    const FileState state = fileEntries->fileState();
    labFState->setText(state.text());
    m_openFileWritten = state.isWritten();
    showReleaseState();
}

bool frmMain::mayChangeFile(WrittenFileChange::Change change, QStringList& overrides)
{
    PromptQuestions questions;
    const bool may =
        WrittenFileChange::mayChange(fileEntries ? fileEntries->fileState() : FileState{}, change, questions);
    overrides = questions.overrides();
    if (fileEntries)
        fileEntries->setOverrides(overrides);
    return may;
}

void frmMain::showFileTotal()
{
    lbTotal->setText(formatAmount(fileEntries->total()));
}

void frmMain::SetFileColumns()
{
    QAbstractItemModel* model = DataGrid1->model();
    const QStringList captions = FileColumnCaptions.split(u';');
    for (int i = 1; i <= model->columnCount() - 3; ++i)
        model->setHeaderData(i, Qt::Horizontal, captions.value(i));
    // Sequence number, file number and description stay out of sight; the
    // model itself keeps every column but amount and memo locked.
    for (const int hidden : {FileEntryModel::Seqno, FileEntryModel::Fileno, FileEntryModel::Description}) {
        DataGrid1->setColumnHidden(hidden, true);
        DataGrid1->horizontalHeader()->setSectionResizeMode(hidden, QHeaderView::Fixed);
    }
    if (!qobject_cast<AmountDelegate*>(DataGrid1->itemDelegateForColumn(FileEntryModel::Amount)))
        DataGrid1->setItemDelegateForColumn(FileEntryModel::Amount, new AmountDelegate(DataGrid1));
    // The question comes as the cell opens, never from inside the model's write.
    const auto gate = [this](const QModelIndex& index) {
        QStringList overrides;
        return index.model() != fileEntries || mayChangeFile(WrittenFileChange::Change::SetEntry, overrides);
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

// A toolbar click takes no focus, so a cell the clerk is typing in stays
// open; what was typed is written before any command acts on the data.
void frmMain::commitGridEdit()
{
    const QModelIndex index = DataGrid1->currentIndex();
    QWidget* editor = DataGrid1->indexWidget(index);  // the grid sets no index widgets of its own
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = DataGrid1->itemDelegateForIndex(index);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void frmMain::tellGridFailure(const QString& text, const QString& title)
{
    Prompts::instance().tell(text, title);
}

void frmMain::reloadCollidedFile(const QString& text)
{
    bindFileGrid();
    if (!fileEntries->entries().isEmpty()) {
        showFileDescription();
    } else {  // the file is gone
        dropFileGrid();
        HideAllViews();
        SetToolbarState(QStringLiteral("init"));
    }
    Prompts::instance().tell(text, SharedTexts::warningTitle);
}

bool frmMain::changedAsShown(const std::function<void()>& change)
{
    try {
        change();
        return true;
    } catch (const Collision& collision) {
        reloadCollidedFile(collision.message());
        return false;
    }
}

void frmMain::AddFileEntry()
{
    bln = false;
    QStringList overrides;
    if (!mayChangeFile(WrittenFileChange::Change::AddEntry, overrides))
        return;
    Connection connection(strConn);
    frmAddFile dialog(this, strConn, [&](const EntryDraft& draft) -> std::optional<Refusal> {
        FileEntryStore store(connection.db());
        if (auto refusal = store.check(draft))
            return refusal;
        const AuditOverrides passed(connection.db(), overrides);
        store.addToFile(fileno, draft);
        return std::nullopt;
    });
    bln = Prompts::instance().run(dialog) == QDialog::Accepted;
    if (!bln)
        return;
    // The grid takes the new entry in its place; the description label stays.
    if (fileEntries)
        fileEntries->readAddedEntries();
    else
        bindFileGrid();
    showFileState();
    DataGrid1->setFocus();
}

void frmMain::DeleteEmployeesOrEntries()
{
    if (fun == Mode::Employees)
        deleteEmployees();
    else if (fun == Mode::File)
        deleteCurrentEntry();
}

void frmMain::deleteEmployees()
{
    frmDelete dialog(this);
    Prompts::instance().run(dialog);
    const std::optional<qint16> deleteType = dialog.deleteType();
    if (!deleteType)
        return;
    if (*deleteType == 1) {
        const QModelIndex current = DataGrid1->currentIndex();
        if (!m_employeeModel || DataGrid1->model() != m_employeeModel || !current.isValid()) {
            Prompts::instance().tell(NothingToDelete, SharedTexts::messageTitle);
            return;
        }
        EmployeeDeletionStore(conn->db()).removeOne(m_employeeModel->employees().at(current.row()).id);
        m_employeeModel->requery();
        // The grid stays on the row that took the deleted one's place.
        DataGrid1->setCurrentIndex(m_employeeModel->index(std::min(current.row(), m_employeeModel->rowCount() - 1),
                                                          current.column()));
    } else if (*deleteType == 2) {
        // Transfer entries stay; their files show the employees as removed.
        EmployeeDeletion::removeAll(programFolder(), conn->db(), clock());
        DataGrid1->setModel(nullptr);
        DataGrid1->hide();
        HideAllViews();
        SetToolbarState(QStringLiteral("init"));
        Prompts::instance().tell(TableDeleted, SharedTexts::messageTitle);
    }
}

void frmMain::deleteCurrentEntry()
{
    // Without a current record there is nothing to delete, and nothing is.
    const QModelIndex current = DataGrid1->currentIndex();
    if (!fileEntries || DataGrid1->model() != fileEntries || !current.isValid()) {
        Prompts::instance().tell(NothingToDelete, SharedTexts::messageTitle);
        return;
    }
    QStringList overrides;
    if (!mayChangeFile(WrittenFileChange::Change::DeleteEntry, overrides))
        return;
    if (!changedAsShown([&] { fileEntries->removeEntry(current.row()); }))
        return;
    if (!fileEntries->entries().isEmpty()) {
        showFileState();
        Prompts::instance().tell(Deleted, SharedTexts::messageTitle);
        return;
    }
    // A file without entries no longer exists.
    dropFileGrid();
    HideAllViews();
    SetToolbarState(QStringLiteral("init"));
    Prompts::instance().tell(NoDataLeft, SharedTexts::messageTitle);
}

void frmMain::cmdDelFile_Click()
{
    // Entries another clerk added or changed meanwhile are not deleted unseen.
    const auto shown = fileEntries ? std::optional(fileEntries->entries()) : std::nullopt;
    PromptQuestions questions;
    bool deleted = false;
    if (!changedAsShown([&] {
            deleted = WrittenFileChange::run(conn->db(), fileno, WrittenFileChange::Change::DeleteFile, questions,
                                             [&] { TransferFileStore(conn->db(), clock()).deleteFile(fileno, shown); });
        })
        || !deleted)
        return;
    dropFileGrid();
    for (QWidget* label : std::initializer_list<QWidget*>{lbTotal, Label1, labFDesrc, label2, labFState})
        label->hide();
    SetToolbarState(QStringLiteral("init"));
    ShowCurrentFile();
}

void frmMain::CloseFileToHistory()
{
    // History gets the file as the grid shows it, or nothing.
    std::optional<CutOffResult> result;
    const auto shown = fileEntries ? std::optional(fileEntries->entries()) : std::nullopt;
    PromptQuestions questions;
    if (!changedAsShown([&] { result = CutOff::run(programFolder(), conn->db(), clock(), fileno, questions, shown); })
        || !result)
        return;
    if (result->outcome == CutOffResult::Outcome::NoSuchFile)
        Prompts::instance().tell(NoSuchFile, SharedTexts::warningTitle);
    dropFileGrid();
    HideAllViews();
    SetToolbarState(QStringLiteral("init"));
    ShowCurrentFile();
}
