#include "shell/frmMain.h"

#include "db/ChangeWatcher.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "folder/CompanyRegistry.h"
#include "folder/FolderRecovery.h"
#include "folder/RunLog.h"
#include "output/DiskFileKeeper.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/Prompts.h"
#include "shell/frmEn.h"
#include "shell/frmGetDB.h"
#include "shell/texts.h"
#include "transfers/FileView.h"

#include <QAction>
#include <QCloseEvent>
#include <QPushButton>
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
    frmEn splash(this, splashMilliseconds);
    splash.exec();
    // Shown only now: behind the splash it offered buttons that were not
    // yet ready for use.
    show();
    step = 2;
    FolderRecovery::run(m_programFolder, log, DiskFileKeeper::finishRecord);
    DBName = CompanyRegistry::databaseFileName(0);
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
            DBName = CompanyRegistry::databaseFileName(choice->index);
            setWindowTitle(ShellTexts::titleWithCompany(choice->name));
        }
    }
    step = 7;
    m_strConn = CompanyRegistry(m_programFolder).strConn(DBName);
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
    for (QAction* button : std::as_const(tbrButtons))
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
    DBName = dbName;
    m_strConn = strConn;
    conn = std::make_unique<Connection>(m_strConn);
    watchCompany();
}
