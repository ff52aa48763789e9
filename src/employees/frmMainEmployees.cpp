/*
 * Runs the employee list in the main window: showing it in the grid, adding, importing, exporting
 * and deleting employees, and writing an open cell. One grid model is made on first need and kept;
 * after a change made here it is queried again rather than patched. DataGrid1 can hold other
 * models too, so code that reads its current row first checks which model is on it. Adding,
 * importing and exporting each open a connection of their own, while deletions run on the window's
 * conn.
 */
#include "shell/frmMain.h"

#include "db/Connection.h"
#include "employees/EmployeeGridModel.h"
#include "employees/EmployeeImport.h"
#include "employees/EmployeeListFile.h"
#include "employees/EmployeeStore.h"
#include "employees/ListAccountCheck.h"
#include "employees/frmAddEmp.h"
#include "employees/texts.h"
#include "transfers/EmployeeDeletion.h"
#include "transfers/frmDelete.h"
#include "transfers/texts.h"
#include "platform/FailureReport.h"
#include "platform/GridRows.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "shell/texts.h"

#include <QAction>
#include <QAbstractItemDelegate>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// The UTF-8 file types say how to read; any other reads Big5 unless the file
// starts with a UTF-8 byte-order mark.
ListFormat listFormatOf(const QString& filter)
{
    if (filter == EmployeeTexts::filterUtf8Text)
        return ListFormat::Utf8Tab;
    if (filter == EmployeeTexts::filterUtf8Csv)
        return ListFormat::Utf8Csv;
    return ListFormat::Detect;
}

} // namespace

void frmMain::EnterEmployeeMode()
{
    fun = Mode::Employees;
    setStatusText(ShellTexts::modeEmployees);
    ShowEmployees();
    // Shown after ShowEmployees(), whose HideAllViews() and toolbar reset come first and so cannot
    // undo this.
    cmdImport->show();
    cmdExport->show();
}

void frmMain::ShowEmployees()
{
    // Taken off before the query and put back after it, so the grid shows no old rows meanwhile
    // and starts afresh even when the employee model was already on it.
    DataGrid1->setModel(nullptr);
    HideAllViews();
    SetToolbarState(QStringLiteral("init"));
    SetToolbarState(QStringLiteral("employee"));
    for (QWidget* w : std::initializer_list<QWidget*>{lbTotal, Label1})
        w->hide();
    DataGrid1->show();
    if (!m_employeeModel)
        createEmployeeModel();
    m_employeeModel->requery();
    DataGrid1->setModel(m_employeeModel);
    SetEmployeeColumns();
    standOnFirstRow(DataGrid1);
}

void frmMain::createEmployeeModel()
{
    // The window is the model's parent and deletes it. Both signals are queued: their handlers run
    // from the event loop after the emitting call has returned, so a requery or a message box
    // never starts in the middle of the model's own write.
    m_employeeModel = new EmployeeGridModel(m_strConn, this);
    // Told once the grid has finished with its editor.
    connect(m_employeeModel, &EmployeeGridModel::writeFailed, this, &frmMain::tellGridFailure,
            Qt::QueuedConnection);
    // Another clerk's change: the list as stored now, then the clerk is told.
    connect(
        m_employeeModel, &EmployeeGridModel::collided, this,
        [this](const QString& text) {
            m_employeeModel->requery();
            Prompts::instance().tell(text, SharedTexts::warningTitle);
        },
        Qt::QueuedConnection);
}

void frmMain::SetEmployeeColumns()
{
    // The three captions give columns 0 to 2: number, name and account. The last argument is false
    // for the name column and true for the other two, so a caption put in another place must take
    // that test along.
    const QStringList captions = EmployeeTexts::columnCaptions.split(u';');
    for (int i = 0; i < captions.size(); ++i)
        m_employeeModel->setColumn(i, captions.at(i), Qt::AlignLeft, i != 1);
}

void frmMain::RequeryEmployees()
{
    if (!m_employeeModel)
        createEmployeeModel();
    m_employeeModel->requery();
    // QTableView ignores setModel() with the model it already has; taking the model off first
    // makes the grid really start over.
    DataGrid1->setModel(nullptr);
    DataGrid1->setModel(m_employeeModel);
    SetEmployeeColumns();
    standOnFirstRow(DataGrid1);
    DataGrid1->setFocus();
    // An empty list leaves both buttons as they were; nothing here switches them off.
    if (!m_employeeModel->employees().isEmpty()) {
        tbrButtons.value(QStringLiteral("file"))->setEnabled(true);
        tbrButtons.value(QStringLiteral("history"))->setEnabled(true);
    }
}

void frmMain::AddEmployee()
{
    // Declared before the dialog, whose store function refers to it, so it outlives the dialog.
    // Every further try after a refusal uses this same connection.
    Connection connection(m_strConn);
    frmAddEmp dialog(this, [&](const Employee& typed) {
        return EmployeeStore(connection.db()).add(typed.id, typed.name, typed.acno);
    });
    // A cancelled dialog leaves the grid, its current row and the model untouched.
    bln = Prompts::instance().run(dialog) == QDialog::Accepted;
    if (bln)
        RequeryEmployees();
}

void frmMain::cmdExport_Click()
{
    // A blank folder means the choice was given up, and the export ends without a message.
    const QString folder = Prompts::instance().chooseFolder(this, EmployeeTexts::exportFolderTitle);
    if (folder.trimmed().isEmpty())
        return;
    // Connecting sits inside the guard with the writing, so a failure of either is reported and
    // the closing message is told only after a complete export.
    if (!reportingFailure([&] {
            Connection connection(m_strConn);
            EmployeeListFile::exportTo(EmployeeStore(connection.db()), folder, programFolder());
        }))
        return;
    Prompts::instance().tell(EmployeeTexts::exportDone);
}

void frmMain::cmdImport_Click()
{
    using namespace EmployeeTexts;
    QString chosenFilter;
    // The chosen file type, not the file's extension, decides how the list is read: a .txt opened
    // under the UTF-8 CSV type is read as comma-separated.
    const QString path = Prompts::instance().openFile(
        this, QString(), QString(), {filterAll, filterText, filterBatch, filterUtf8Text, filterUtf8Csv}, filterText,
        &chosenFilter);
    if (path.isEmpty()) {
        Prompts::instance().tell(importCancelled);
        return;
    }
    QList<ListedEmployee> imported;
    PromptQuestions questions;
    // Stays false both when the import throws and when replaceList() ends without replacing; in
    // either case the view on screen is left alone.
    bool replaced = false;
    // The import's failure is told under the program's title.
    if (!reportingFailure(
            [&] {
                Connection connection(m_strConn);
                // Read in full before the replacing begins, so a list that is refused changes
                // nothing. The result is kept outside the lambda for the account check further
                // down.
                imported = EmployeeListFile::read(path, listFormatOf(chosenFilter));
                replaced = EmployeeImport::replaceList(programFolder(), connection.db(), clock(), imported, questions);
            },
            QString())
        || !replaced)
        return;
    EnterEmployeeMode();
    // Over the new list, so the clerk sees whom to correct.
    const QString warning = ListAccountCheck::warning(ListAccountCheck::failures(imported));
    // Failing account numbers only bring a warning; the imported employees stay in the list.
    if (!warning.isEmpty())
        Prompts::instance().tell(warning, SharedTexts::warningTitle);
}

void frmMain::deleteEmployees()
{
    frmDelete dialog(this);
    Prompts::instance().run(dialog);
    const std::optional<qint16> deleteType = dialog.deleteType();
    if (!deleteType)
        return;
    // 1 removes the employee on the current row, 2 removes them all; another value does nothing.
    if (*deleteType == 1) {
        const QModelIndex current = DataGrid1->currentIndex();
        // A row number means an employee only while the employee model is on the grid; with
        // another model it would pick somebody unrelated.
        if (!m_employeeModel || DataGrid1->model() != m_employeeModel || !current.isValid()) {
            Prompts::instance().tell(TransferTexts::NothingToDelete, SharedTexts::messageTitle);
            return;
        }
        PromptQuestions questions;
        if (!EmployeeDeletion::removeOne(conn->db(), m_employeeModel->employees().at(current.row()).id, questions))
            return;
        // The old index still holds its row and column numbers after the requery. Deleting row 4
        // of five rows leaves rows 0 to 3, so min(4, 3) picks row 3; deleting the only employee
        // gives -1, which is no row.
        m_employeeModel->requery();
        // The grid stays on the row that took the deleted one's place.
        DataGrid1->setCurrentIndex(m_employeeModel->index(std::min(current.row(), m_employeeModel->rowCount() - 1),
                                                          current.column()));
    } else if (*deleteType == 2) {
        // Transfer entries stay; their files show the employees as removed.
        PromptQuestions questions;
        if (!EmployeeDeletion::removeAll(programFolder(), conn->db(), clock(), questions))
            return;
        // With no employees left, the grid is emptied and hidden and the toolbar goes back to its
        // first state before the clerk is told.
        DataGrid1->setModel(nullptr);
        DataGrid1->hide();
        HideAllViews();
        SetToolbarState(QStringLiteral("init"));
        Prompts::instance().tell(TransferTexts::TableDeleted, SharedTexts::messageTitle);
    }
}

// A toolbar click takes no focus, so a cell the clerk is typing in stays
// open; what was typed is written before any command acts on the data.
void frmMain::commitGridEdit()
{
    const QModelIndex index = DataGrid1->currentIndex();
    QWidget* editor = DataGrid1->indexWidget(index);  // the grid sets no index widgets of its own
    if (!editor)
        return;
    // The view answers commitData by writing the editor's content to the model and closeEditor by
    // dropping the editor, so the order matters: closing first would lose what was typed. NoHint
    // keeps the grid from opening another cell.
    QAbstractItemDelegate* delegate = DataGrid1->itemDelegateForIndex(index);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void frmMain::tellGridFailure(const QString& text, const QString& title)
{
    Prompts::instance().tell(text, title);
}
