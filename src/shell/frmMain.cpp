#include "shell/frmMain.h"

#include "db/BusyWait.h"
#include "db/ChangeWatcher.h"
#include "db/Connection.h"
#include "db/texts.h"
#include "employees/EmployeeView.h"
#include "history/HistoryView.h"
#include "output/DataReport1.h"
#include "output/RegisterStore.h"
#include "output/frmSaveToDisk.h"
#include "folder/ProgramFolder.h"
#include "folder/RunLog.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FailureReport.h"
#include "platform/GrowingLayout.h"
#include "platform/Placement.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "shell/frmHelp.h"
#include "shell/Pictures.h"
#include "shell/texts.h"
#include "shell/ToolbarButtons.h"
#include "shell/MainWindowPlaces.h"
#include "transfers/FileView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

using namespace Qt::StringLiterals;

using namespace MainWindowPlaces;

namespace {

// The commands that change a company's runs and employees: a clerk's.
const QStringList clerkCommands{QStringLiteral("add"), QStringLiteral("delete"), QStringLiteral("save"),
                                QStringLiteral("stop")};

QString captionOf(const QString& key)
{
    for (const ToolbarButton& button : toolbarButtons()) {
        if (button.key == key)
            return button.caption;
    }
    return QString();
}

// The background's wash spans the whole area at every size: a picture of
// the laid-out size would repeat as tiles with seams.
class Background : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPalette washed = palette();
        washed.setBrush(QPalette::Window, QBrush(Pictures::background(size())));
        setPalette(washed);
        QWidget::resizeEvent(event);
    }
};

// Keeps a button without a tool tip silent: Qt would otherwise show the caption.
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};
} // namespace

frmMain::frmMain(QString programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(std::move(programFolder)), m_clock(&Clock::system())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(SharedTexts::appTitle);
    setContextMenuPolicy(Qt::PreventContextMenu);  // the toolbar cannot be hidden
    setFont(QFont(SharedTexts::mingFont, 12));
    resize(twips(windowWidth), twips(windowHeight));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    createToolbar();
    createStatusBar();
    createViews();
    setFailureLog([this](const Failure& failure, const QString& operation) {
        RunLog(m_programFolder, *m_clock).WriteFailure(failure, operation);
    });
}

frmMain::~frmMain()
{
    setFailureLog({});
}

void frmMain::createToolbar()
{
    m_tbr = addToolBar(QString());
    m_tbr->setObjectName(QStringLiteral("tbr"));
    m_tbr->setMovable(false);
    m_tbr->setFloatable(false);
    m_tbr->setFixedHeight(twips(toolbarHeight));
    m_tbr->setIconSize(QSize(20, 20));
    m_tbr->setFont(QFont(SharedTexts::mingFont, 9));  // fourteen buttons fit the designed width
    m_tbr->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* silent = new NoToolTip(m_tbr);
    for (const ToolbarButton& button : toolbarButtons()) {
        if (button.key.isEmpty()) {
            m_tbr->addSeparator();
            continue;
        }
        QAction* action = m_tbr->addAction(Pictures::toolbarIcon(button.key), button.caption);
        action->setObjectName(button.key);
        action->setData(button.key);
        // A tool button shows its caption without the '&': the Alt+letter
        // is bound here, with any further keys.
        QList<QKeySequence> shortcuts;
        for (const QString& key : button.keys)
            shortcuts << QKeySequence(key);
        if (const QKeySequence mnemonic = QKeySequence::mnemonic(button.caption); !mnemonic.isEmpty())
            shortcuts.prepend(mnemonic);
        action->setShortcuts(shortcuts);
        const QString key = button.key;
        connect(action, &QAction::triggered, this, [this, key] { tbr_ButtonClick(key); });
        QWidget* widget = m_tbr->widgetForAction(action);
        widget->setObjectName(button.key);
        if (!button.hasToolTip)
            widget->installEventFilter(silent);
        m_tbrButtons.insert(button.key, action);
    }
}

void frmMain::createStatusBar()
{
    m_statusBar = statusBar();
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setFixedHeight(twips(statusBarHeight));
    m_statusBar->setSizeGripEnabled(false);
    // A permanent label rather than a status message: hovering the toolbar
    // would otherwise wipe the mode's name.
    m_statusText = new QLabel(m_statusBar);
    m_statusText->setObjectName(QStringLiteral("StatusBar1Text"));
    m_statusBar->addWidget(m_statusText, 1);
    // A write waiting for another program holds the window still: the bar
    // says why until the window is back at its events.
    BusyWait::setNotice([bar = QPointer<QStatusBar>(m_statusBar)] {
        if (!bar || QThread::currentThread() != bar->thread())
            return;
        bar->showMessage(DbTexts::waitingForOthers);
        bar->repaint();
        QTimer::singleShot(0, bar, [bar] { bar->clearMessage(); });
    });
}

void frmMain::createViews()
{
    auto* central = new Background(this);
    central->setObjectName(QStringLiteral("frmMainBackground"));
    central->setAutoFillBackground(true);
    setCentralWidget(central);
    // Between the toolbar and the status bar; the grids take what the
    // window grows by, the total stays at the grid's right edge.
    auto* layout = new GrowingLayout(
        central, twipsRect(0, 0, windowWidth, windowHeight - toolbarHeight - statusBarHeight).size());
    m_employeeView = new EmployeeView(*this, central, *layout);
    m_fileView = new FileView(*this, central, *layout, m_statusBar);
    m_historyView = new HistoryView(*this, central, *layout);
}

QSqlDatabase& frmMain::db()
{
    if (!conn)
        throw Failure(ShellTexts::noCompanyOpen);
    return conn->db();
}

QString frmMain::statusText() const
{
    return m_statusText->text();
}

void frmMain::setStatusText(const QString& text)
{
    m_statusText->setText(text);
}

void frmMain::HideAllViews()
{
    m_employeeView->hideAll();
    m_fileView->hideAll();
    m_historyView->hideAll();
}

void frmMain::setButtonsEnabled(const QStringList& keys, bool enabled)
{
    for (const QString& key : keys)
        m_tbrButtons.value(key)->setEnabled(enabled);
}

void frmMain::SetToolbarState(const QString& key)
{
    const QList<ToolbarState>& states = toolbarStates();
    const auto state = std::find_if(states.begin(), states.end(),
                                    [&key](const ToolbarState& s) { return s.key == key; });
    if (state == states.end())
        return;
    setButtonsEnabled(state->enables, true);
    setButtonsEnabled(state->disables, false);
    setStatusText(state->status);
    if (state->hidesFileButtons)
        m_fileView->hideFileButtons();
    applyDuties();
}

const QList<frmMain::ToolbarCommand>& frmMain::toolbarCommands()
{
    static const QList<ToolbarCommand> commands = {
        {u"employee"_s, &frmMain::EnterEmployeeMode},
        {u"file"_s, &frmMain::EnterFileMode},
        {u"history"_s, &frmMain::EnterHistoryMode},
        {u"add"_s, &frmMain::AddEntryCommand},
        {u"delete"_s, &frmMain::DeleteCommand},
        {u"save"_s, &frmMain::SaveToDiskCommand},
        {u"stop"_s, &frmMain::CutOffCommand},
        {u"print"_s, &frmMain::PrintRegister},
        {u"setSys"_s, &frmMain::ShowSettings},
        {u"help"_s, &frmMain::showHelp},
        {u"exit"_s, &frmMain::exitProgram},
    };
    return commands;
}

void frmMain::tbr_ButtonClick(const QString& key)
{
    const FailureOperation operation(key);
    commitGridEdits();
    // Keys compare exactly; a key without a command does nothing. A command
    // that fails (a database gone, a file that cannot be written) tells the
    // clerk instead of ending the program with the work on screen.
    for (const ToolbarCommand& command : toolbarCommands()) {
        if (command.key == key) {
            reportingFailure([this, &command] { (this->*command.handler)(); });
            return;
        }
    }
}

void frmMain::commitGridEdits()
{
    m_employeeView->commitGridEdit();
    m_fileView->commitGridEdit();
}

void frmMain::enterMode(Mode mode)
{
    if (mode == Mode::Employees)
        EnterEmployeeMode();
    else if (mode == Mode::File)
        EnterFileMode();
    else if (mode == Mode::History)
        EnterHistoryMode();
}

void frmMain::EnterEmployeeMode()
{
    m_mode = Mode::Employees;
    setStatusText(ShellTexts::modeEmployees);
    m_employeeView->ShowEmployees();
}

void frmMain::EnterFileMode()
{
    m_mode = Mode::File;
    setStatusText(ShellTexts::modeFile);
    m_fileView->ShowCurrentFile();
}

void frmMain::EnterHistoryMode()
{
    m_mode = Mode::History;
    setStatusText(ShellTexts::modeHistory);
    m_historyView->ShowHistory();
}

void frmMain::AddEntryCommand()
{
    if (m_mode == Mode::Employees)
        m_employeeView->AddEmployee();
    else if (m_mode == Mode::File)
        m_fileView->AddFileEntry();
}

void frmMain::DeleteCommand()
{
    if (m_mode == Mode::Employees)
        m_employeeView->deleteEmployees();
    else if (m_mode == Mode::File)
        m_fileView->deleteCurrentEntry();
    else if (m_mode == Mode::History)
        m_historyView->DeleteHistory();
}

void frmMain::CutOffCommand()
{
    m_fileView->CloseFileToHistory();
}

void frmMain::SaveToDiskCommand()
{
    // The grid is read again, so it shows the file as the bank file will carry it.
    if (m_mode == Mode::File)
        m_fileView->readAgain();
    // In history mode the dialog offers the files of the last history query.
    const HistoryRange& range = m_historyView->historyRange();
    frmSaveToDisk dialog(m_strConn, m_programFolder, m_mode, range.start, range.end, this);
    Prompts::instance().run(dialog);
}

void frmMain::PrintRegister()
{
    if (!conn || (m_mode != Mode::File && m_mode != Mode::History))
        return;
    // As the save command does: the grid shows the file as stored.
    if (m_mode == Mode::File)
        m_fileView->readAgain();
    const RegisterStore store(conn->db());
    RegisterData data = m_mode == Mode::File ? store.currentFile(m_fileView->fileno())
                                             : store.historyFile(m_historyView->selectedHistoryFileno());
    DataReport1(std::move(data), clock().today()).Show(this, m_programFolder);
}

void frmMain::exitProgram()
{
    close();
}

void frmMain::showHelp()
{
    const QString page = ProgramFolder::helpPage(m_programFolder);
    if (!QFileInfo::exists(page)) {
        Prompts::instance().tell(ShellTexts::noHelpPage.arg(page), SharedTexts::errorTitle);
        return;
    }
    if (!m_help) {
        m_help = new frmHelp(this, page);
        // Over the window it helps with, not wherever the desktop puts it.
        m_help->move(frameGeometry().center() - m_help->rect().center());
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void frmMain::applyDuties()
{
    if (!conn)
        return;
    if (m_dutiesOf != m_strConn) {
        m_duties = CompanyRights::dutiesOf(conn->db());
        m_dutiesOf = m_strConn;
    }
    for (const QString& key : clerkCommands) {
        QAction* action = m_tbrButtons.value(key);
        if (!action)
            continue;
        if (!m_duties.notClerk.isEmpty())
            action->setEnabled(false);
        action->setToolTip(m_duties.notClerk.isEmpty() ? captionOf(key) : m_duties.notClerk);
    }
    m_employeeView->applyDuties(m_duties);
    m_fileView->applyDuties(m_duties);
}

void frmMain::watchCompany()
{
    if (!m_showChangeLater) {
        m_showChangeLater = new QTimer(this);
        m_showChangeLater->setSingleShot(true);
        m_showChangeLater->setInterval(300);
        connect(m_showChangeLater, &QTimer::timeout, this, &frmMain::showOtherClerksChange);
    }
    m_watcher = std::make_unique<ChangeWatcher>(conn->db(), this);
    connect(m_watcher.get(), &ChangeWatcher::changed, this, &frmMain::showOtherClerksChange);
}

// The view shown read anew, its current cell kept. Not under an open box or
// dialog, nor while the clerk types in a cell: once they are done.
void frmMain::showOtherClerksChange()
{
    // A cell's editor is the one widget with the focus inside a grid's viewport.
    const QWidget* focus = QApplication::focusWidget();
    bool editing = false;
    for (const QWidget* widget = focus; widget && !editing; widget = widget->parentWidget()) {
        const auto* view = qobject_cast<const QAbstractItemView*>(widget->parentWidget());
        editing = view && widget == view->viewport() && focus != widget;
    }
    if (QApplication::activeModalWidget() || editing) {
        m_showChangeLater->start();
        return;
    }
    reportingFailure([this] {
        if (m_mode == Mode::File)
            m_fileView->reload();
        else if (m_mode == Mode::Employees)
            m_employeeView->reload();
        else if (m_mode == Mode::History)
            m_historyView->reload();
    });
}

void frmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_watcher)
        m_watcher->look();
    QMainWindow::changeEvent(event);
}
