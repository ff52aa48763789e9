#include "shell/frmMain.h"

#include "db/ChangeWatcher.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "employees/EmployeeView.h"
#include "folder/CompanyRegistry.h"
#include "folder/FolderRecovery.h"
#include "folder/RunLog.h"
#include "history/HistoryView.h"
#include "output/DiskFileKeeper.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FailureReport.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "settings/Backups.h"
#include "settings/CompanySettings.h"
#include "settings/StoreMigration.h"
#include "settings/backupTexts.h"
#include "settings/frmConfig.h"
#include "settings/migrationTexts.h"
#include "shell/frmEn.h"
#include "shell/frmGetDB.h"
#include "shell/texts.h"
#include "transfers/FileView.h"

#include <QAction>
#include <QCloseEvent>
#include <cerrno>

using namespace Qt::StringLiterals;

void frmMain::Form_Load()
{
    int step = 0;
    try {
        startUp(step);
    } catch (const Failure& failure) {
        startUpFailed(failure.message(), step);
    } catch (const std::exception& error) {
        startUpFailed(QString::fromLocal8Bit(error.what()), step);
    }
}

// The steps are counted so that a failure's log line says where it stopped.
void frmMain::startUp(int& step)
{
    const RunLog log(m_programFolder, *m_clock);
    step = 1;
    frmEn splash(this, m_splashMilliseconds);
    splash.exec();
    // Shown only now: behind the splash it offered buttons that were not
    // yet ready for use.
    show();
    step = 2;
    FolderRecovery::run(m_programFolder, log, DiskFileKeeper::finishRecord);
    if (StoreMigration::finishInterrupted(m_programFolder))
        log.WriteLog(MigrationTexts::logFinished);
    m_dbName = CompanyRegistry::databaseFileName(0);
    step = 3;
    log.WriteLog(ShellTexts::logStart);
    step = 4;
    const CompanyRegistry registry(m_programFolder);
    const std::optional<qint16> count = registry.count();
    if (!count)
        throw Failure(ShellTexts::unreadableCount.arg(registry.path()));
    step = 5;
    log.WriteLog(ShellTexts::logChooser);
    step = 6;
    if (*count > 1) {
        frmGetDB chooser(*this, registry);
        Prompts::instance().run(chooser);
        if (const auto choice = chooser.choice()) {
            m_dbName = CompanyRegistry::databaseFileName(choice->index);
            setWindowTitle(ShellTexts::titleWithCompany(choice->name));
        }
    }
    step = 7;
    m_strConn = CompanyRegistry(m_programFolder).strConn(m_dbName);
    step = 9;  // the grids open their own connections with strConn when a mode shows them
    log.WriteLog(ShellTexts::logSetConnect);
    step = 10;
    conn = std::make_unique<Connection>(m_strConn);
    watchCompany();
    step = 11;
    log.WriteLog(ShellTexts::logOpened);
    step = 12;
    log.WriteLog(ShellTexts::logInitToolbar);
    step = 13;
    SetToolbarState(u"init"_s);
    step = 14;
    log.WriteLog(ShellTexts::logInitState);
    step = 15;
    HideAllViews();
    step = 16;
    log.WriteLog(ShellTexts::logEnd);
}

// The log line is "description code number": the error's text, the last
// system error code and the step that failed.
void frmMain::startUpFailed(const QString& description, int step)
{
    const int systemError = errno;
    try {
        RunLog(m_programFolder, *m_clock)
            .WriteLog(description + u' ' + QString::number(systemError) + u' ' + QString::number(step));
    } catch (const Failure&) {
        // The clerk still gets the box below; a log that cannot be written
        // must not end the start-up a second time.
    }
    // Without a company database only what does not need one stays reachable.
    for (QAction* button : std::as_const(m_tbrButtons))
        button->setEnabled(false);
    setButtonsEnabled({u"setSys"_s, u"help"_s, u"exit"_s}, true);
    // The file buttons are visible until the sequence hides them; their
    // commands would act on a connection that never opened.
    fileView().hideFileButtons();
    Prompts::instance().tell(description);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    m_watcher.reset();
    conn.reset();
    QMainWindow::closeEvent(event);
}

void frmMain::openCompany(const QString& dbName, const QString& strConn)
{
    m_watcher.reset();
    conn.reset();
    m_dbName = dbName;
    m_strConn = strConn;
    conn = std::make_unique<Connection>(m_strConn);
    watchCompany();
}

void frmMain::ShowSettings()
{
    // Another clerk may have moved the window's company since it was opened.
    std::optional<int> open;
    if (!reportingFailure([&] { open = CompanyRegistry(programFolder()).companyOf(m_dbName, m_strConn); }))
        return;
    if (open)
        m_dbName = CompanyRegistry::databaseFileName(*open);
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
        m_dbName = dbName;
        return;
    }
    closeCompany();
    reportingFailure([&] { openCompany(dbName, moved); });
    m_mode = Mode::None;
    HideAllViews();
    SetToolbarState(QStringLiteral("init"));
}

void frmMain::closeCompany()
{
    // Every model holds a connection to the file the company had; each is
    // made again on the new one when its mode is chosen.
    m_employeeView->drop();
    m_fileView->drop();
    m_historyView->drop();
    m_watcher.reset();
    conn.reset();
}

void frmMain::RestoreBackup(const BackupInfo& backup)
{
    // The restored file replaces the one the window's connections read: they
    // are all closed first and opened again on the restored company.
    // Only the company shown is restored; the others stay as they are.
    const int index = CompanyRegistry::companyOfDatabase(m_dbName).value_or(0);
    bool closed = false;
    PromptQuestions questions;
    reportingFailure([&] {
        const auto kept = Backups(programFolder(), clock()).restore(backup.path, questions, index, [&] {
            closeCompany();
            closed = true;
        });
        if (kept)
            Prompts::instance().tell(BackupTexts::restored.arg(backup.made.toString(BackupTexts::timeFormat), *kept));
    });
    if (closed)
        followOpenCompany(index < CompanySettings(programFolder()).count() ? index : 0);
}
