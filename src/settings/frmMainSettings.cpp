#include "shell/frmMain.h"

#include "db/ChangeWatcher.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "employees/EmployeeGridModel.h"
#include "history/HistoryEntryModel.h"
#include "history/HistorySummaryModel.h"
#include "platform/FailureReport.h"
#include "platform/Prompts.h"

#include <QTableView>
#include "folder/CompanyRegistry.h"
#include "settings/Backups.h"
#include "settings/CompanySettings.h"
#include "settings/frmConfig.h"
#include "transfers/FileView.h"

void frmMain::ShowSettings()
{
    // Another clerk may have moved the window's company since it was opened.
    std::optional<int> open;
    if (!reportingFailure([&] { open = CompanyRegistry(programFolder()).companyOf(DBName, m_strConn); }))
        return;
    if (open)
        DBName = CompanyRegistry::databaseFileName(*open);
    // Loading the companies from a server can fail.
    std::optional<frmConfig> dialog;
    if (!reportingFailure([&] { dialog.emplace(programFolder(), open, this); }))
        return;
    Prompts::instance().run(*dialog);
    // The resend days typed in the dialog, each company's in its own database.
    const QMap<int, int> resendDays = dialog->resendDays();
    for (auto it = resendDays.cbegin(); it != resendDays.cend(); ++it)
        reportingFailure([&] { CompanySettings(programFolder()).setResendDays(it.key(), it.value()); });
    if (dialog->restoreFrom())
        RestoreBackup(*dialog->restoreFrom());
    else if (open && dialog->openCompany() && *dialog->openCompany() != *open)
        followOpenCompany(*dialog->openCompany());
}

void frmMain::followOpenCompany(int index)
{
    // Where the company keeps its name (a server's schema) the window keeps
    // its connection: only its number moved. Its file moved with the number.
    const QString dbName = CompanyRegistry::databaseFileName(index);
    QString moved;
    if (!reportingFailure([&] { moved = CompanyRegistry(programFolder()).strConn(dbName); }))
        return;
    if (moved == m_strConn) {
        DBName = dbName;
        return;
    }
    closeCompany();
    reportingFailure([&] { openCompany(dbName, moved); });
    fun = Mode::None;
    HideAllViews();
    SetToolbarState(QStringLiteral("init"));
}

void frmMain::closeCompany()
{
    // Every model holds a connection to the file the company had; each is
    // made again on the new one when its mode is chosen.
    fileView().drop();
    dghis1->setModel(nullptr);
    dghis2->setModel(nullptr);
    for (QObject* model : std::initializer_list<QObject*>{m_employeeModel, adoHis1, adoHis2})
        delete model;
    m_employeeModel = nullptr;
    adoHis1 = nullptr;
    adoHis2 = nullptr;
    m_watcher.reset();
    conn.reset();
}
