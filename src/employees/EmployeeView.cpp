/*
 * Runs the employee list on screen: shows it, exports and imports it, adds and deletes employees.
 * After a change the list is read from the database again, so the grid shows what was stored
 * rather than what was typed. The model is made on first use and kept until drop(). Having a model
 * and showing it are separate states, which is why reload() and deleteEmployees() compare the
 * grid's model with m_employeeModel.
 */
#include "employees/EmployeeView.h"

#include "employees/EmployeeGridModel.h"
#include "employees/EmployeeImport.h"
#include "employees/EmployeeListFile.h"
#include "employees/EmployeeStore.h"
#include "employees/ListAccountCheck.h"
#include "employees/frmAddEmp.h"
#include "employees/texts.h"
#include "platform/FailureReport.h"
#include "platform/GridRows.h"
#include "platform/GrowingLayout.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "shell/MainWindowPlaces.h"
#include "shell/ViewControls.h"
#include "shell/ViewHost.h"
#include "shell/texts.h"
#include "transfers/EmployeeDeletion.h"
#include "transfers/frmDelete.h"
#include "transfers/texts.h"

#include <QPushButton>
#include <QTableView>

using MainWindowPlaces::belowToolbar;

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

EmployeeView::EmployeeView(ViewHost& host, QWidget* area, GrowingLayout& layout) : QObject(area), m_host(host)
{
    const auto button = [&](QPushButton*& member, const char* name, const QString& caption, int left) {
        member = new QPushButton(caption, area);
        member->setObjectName(QString::fromLatin1(name));
        member->hide();
        layout.place(member, belowToolbar(left, 880, 1215, 375));
    };
    button(cmdExport, "cmdExport", ShellTexts::cmdExport, 240);
    button(cmdImport, "cmdImport", ShellTexts::cmdImport, 1560);
    // The slots are wrapped because an exception must not pass through Qt's event loop.
    connect(cmdExport, &QPushButton::clicked, this, [this] { reportingFailure([this] { cmdExport_Click(); }); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { reportingFailure([this] { cmdImport_Click(); }); });

    DataGrid1 = placeDataGrid(area, layout);
}

EmployeeView::~EmployeeView() = default;

void EmployeeView::hideAll()
{
    for (QWidget* control : std::initializer_list<QWidget*>{DataGrid1, cmdImport, cmdExport})
        control->hide();
}

void EmployeeView::ShowEmployees()
{
    DataGrid1->setModel(nullptr);
    m_host.HideAllViews();
    m_host.SetToolbarState(QStringLiteral("init"));
    m_host.SetToolbarState(QStringLiteral("employee"));
    DataGrid1->show();
    if (!m_employeeModel)
        createEmployeeModel();
    m_employeeModel->requery();
    DataGrid1->setModel(m_employeeModel);
    SetEmployeeColumns();
    standOnFirstRow(DataGrid1);
    cmdImport->show();
    cmdExport->show();
}

void EmployeeView::createEmployeeModel()
{
    // The connection string is read once, here; for a different one the model has to be dropped
    // and made again.
    m_employeeModel = new EmployeeGridModel(m_host.strConn(), this);
    // Told once the grid has finished with its editor.
    connect(
        m_employeeModel, &EmployeeGridModel::writeFailed, this,
        [](const QString& text, const QString& title) { Prompts::instance().tell(text, title); },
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

void EmployeeView::SetEmployeeColumns()
{
    const QStringList captions = EmployeeTexts::columnCaptions.split(u';');
    // Column 1, the name, is the one passed false here: it is edited in place, the others are not.
    for (int i = 0; i < captions.size(); ++i)
        m_employeeModel->setColumn(i, captions.at(i), Qt::AlignLeft, i != 1);
}

void EmployeeView::RequeryEmployees()
{
    if (!m_employeeModel)
        createEmployeeModel();
    m_employeeModel->requery();
    // QTableView ignores a setModel() with the model it already has, so the model is taken out
    // first and then attached as if new.
    DataGrid1->setModel(nullptr);
    DataGrid1->setModel(m_employeeModel);
    SetEmployeeColumns();
    standOnFirstRow(DataGrid1);
    DataGrid1->setFocus();
    // An empty list leaves these two buttons as they were.
    if (!m_employeeModel->employees().isEmpty())
        m_host.setButtonsEnabled({QStringLiteral("file"), QStringLiteral("history")}, true);
}

void EmployeeView::reload()
{
    // After the whole list was deleted the model still exists but is out of the grid, so both
    // conditions are needed.
    if (!m_employeeModel || DataGrid1->model() != m_employeeModel)
        return;
    // Only its row and column numbers are used once the requery has made the index itself stale.
    const QModelIndex current = DataGrid1->currentIndex();
    // An open editor is written out first, or the requery would lose what is being typed.
    commitGridEdit();
    m_employeeModel->requery();
    standNear(DataGrid1, current.row(), current.column());
}

bool EmployeeView::AddEmployee()
{
    // The dialog gets add() as a callback and with it the store's Refusal, so the checks stay in
    // the store; Accepted leads straight to the requery.
    frmAddEmp dialog(DataGrid1->window(), [this](const Employee& typed) {
        return EmployeeStore(m_host.db()).add(typed.id, typed.name, typed.acno);
    });
    if (Prompts::instance().run(dialog) != QDialog::Accepted)
        return false;
    RequeryEmployees();
    return true;
}

void EmployeeView::cmdExport_Click()
{
    const QString folder = Prompts::instance().chooseFolder(DataGrid1->window(), EmployeeTexts::exportFolderTitle);
    if (folder.trimmed().isEmpty())
        return;
    // A failed export has been told by now and must not be followed by the done message.
    if (!reportingFailure(
            [&] { EmployeeListFile::exportTo(EmployeeStore(m_host.db()), folder, m_host.programFolder()); }))
        return;
    Prompts::instance().tell(EmployeeTexts::exportDone);
}

void EmployeeView::cmdImport_Click()
{
    using namespace EmployeeTexts;
    QString chosenFilter;
    const QString path = Prompts::instance().openFile(
        DataGrid1->window(), QString(), QString(), {filterAll, filterText, filterBatch, filterUtf8Text, filterUtf8Csv},
        filterText, &chosenFilter);
    if (path.isEmpty()) {
        Prompts::instance().tell(importCancelled);
        return;
    }
    QList<ListedEmployee> imported;
    PromptQuestions questions;
    // Tells a declined question from a completed import: neither is a failure to
    // reportingFailure(), but only the completed one goes on to the new list.
    bool replaced = false;
    // The import's failure is told under the program's title.
    if (!reportingFailure(
            [&] {
                // Read in full before anything is asked or changed, so a bad line ends the import
                // with the list untouched.
                imported = EmployeeListFile::read(path, listFormatOf(chosenFilter));
                replaced = EmployeeImport::replaceList(m_host.programFolder(), m_host.db(), m_host.clock(), imported,
                                                       questions);
            },
            QString())
        || !replaced)
        return;
    m_host.enterMode(Mode::Employees);
    // Over the new list, so the clerk sees whom to correct.
    const QString warning = ListAccountCheck::warning(ListAccountCheck::failures(imported));
    if (!warning.isEmpty())
        Prompts::instance().tell(warning, SharedTexts::warningTitle);
}

void EmployeeView::deleteEmployees()
{
    frmDelete dialog(DataGrid1->window());
    Prompts::instance().run(dialog);
    const std::optional<qint16> deleteType = dialog.deleteType();
    // No value means there is nothing to do; 1 deletes the current employee, 2 the whole list.
    if (!deleteType)
        return;
    if (*deleteType == 1) {
        const QModelIndex current = DataGrid1->currentIndex();
        if (!m_employeeModel || DataGrid1->model() != m_employeeModel || !current.isValid()) {
            Prompts::instance().tell(TransferTexts::NothingToDelete, SharedTexts::messageTitle);
            return;
        }
        PromptQuestions questions;
        // The grid row indexes employees() directly, which holds as long as the model shows its
        // rows in that list's order.
        if (!EmployeeDeletion::removeOne(m_host.db(), m_employeeModel->employees().at(current.row()).id, questions))
            return;
        m_employeeModel->requery();
        // The grid stays on the row that took the deleted one's place.
        standNear(DataGrid1, current.row(), current.column());
    } else if (*deleteType == 2) {
        // Transfer entries stay; their files show the employees as removed.
        PromptQuestions questions;
        if (!EmployeeDeletion::removeAll(m_host.programFolder(), m_host.db(), m_host.clock(), questions))
            return;
        // The model is detached but not deleted; ShowEmployees() requeries it and attaches it
        // again.
        DataGrid1->setModel(nullptr);
        DataGrid1->hide();
        m_host.HideAllViews();
        m_host.SetToolbarState(QStringLiteral("init"));
        Prompts::instance().tell(TransferTexts::TableDeleted, SharedTexts::messageTitle);
    }
}

void EmployeeView::drop()
{
    // The grid lets go of the model before it is deleted, and the null pointer makes the next use
    // create a new one.
    DataGrid1->setModel(nullptr);
    delete m_employeeModel;
    m_employeeModel = nullptr;
}

void EmployeeView::commitGridEdit()
{
    commitOpenEditor(DataGrid1);
}

void EmployeeView::applyDuties(const LoginDuties& duties)
{
    // An empty notClerk means no restriction: the tooltip is cleared and the button's enabled
    // state is left alone.
    if (!duties.notClerk.isEmpty())
        cmdImport->setEnabled(false);
    cmdImport->setToolTip(duties.notClerk);
}
