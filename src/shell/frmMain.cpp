#include "shell/frmMain.h"

#include "db/BusyWait.h"
#include "db/ChangeWatcher.h"
#include "db/Connection.h"
#include "db/texts.h"
#include "employees/EmployeeGridModel.h"
#include "folder/ProgramFolder.h"
#include "folder/RunLog.h"
#include "platform/CheckedCellDelegate.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FailureReport.h"
#include "platform/GrowingLayout.h"
#include "platform/JoinPath.h"
#include "platform/Placement.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"
#include "platform/SpacedLabel.h"
#include "platform/WholeTextLabel.h"
#include "shell/frmHelp.h"
#include "shell/Pictures.h"
#include "shell/texts.h"
#include "shell/ToolbarButtons.h"
#include "shell/MainWindowPlaces.h"
#include "transfers/FileView.h"
#include "transfers/GridEnterWalk.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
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
    tbr = addToolBar(QString());
    tbr->setObjectName(QStringLiteral("tbr"));
    tbr->setMovable(false);
    tbr->setFloatable(false);
    tbr->setFixedHeight(twips(toolbarHeight));
    tbr->setIconSize(QSize(20, 20));
    tbr->setFont(QFont(SharedTexts::mingFont, 9));  // fourteen buttons fit the designed width
    tbr->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* silent = new NoToolTip(tbr);
    for (const ToolbarButton& button : toolbarButtons()) {
        if (button.key.isEmpty()) {
            tbr->addSeparator();
            continue;
        }
        QAction* action = tbr->addAction(Pictures::toolbarIcon(button.key), button.caption);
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
        QWidget* widget = tbr->widgetForAction(action);
        widget->setObjectName(button.key);
        if (!button.hasToolTip)
            widget->installEventFilter(silent);
        tbrButtons.insert(button.key, action);
    }
}

void frmMain::createStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(twips(statusBarHeight));
    StatusBar1->setSizeGripEnabled(false);
    // A permanent label rather than a status message: hovering the toolbar
    // would otherwise wipe the mode's name.
    m_statusText = new QLabel(StatusBar1);
    m_statusText->setObjectName(QStringLiteral("StatusBar1Text"));
    StatusBar1->addWidget(m_statusText, 1);
    // A write waiting for another program holds the window still: the bar
    // says why until the window is back at its events.
    BusyWait::setNotice([bar = QPointer<QStatusBar>(StatusBar1)] {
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
    const GrowingLayout::Share followsRight{1, 0, 0, 0};
    const GrowingLayout::Share fills{0, 0, 1, 1};

    const auto button = [central, layout](QPushButton*& member, const char* name, const QString& caption,
                                          int left, bool visible) {
        member = new QPushButton(caption, central);
        member->setObjectName(QString::fromLatin1(name));
        member->setVisible(visible);
        layout->place(member, belowToolbar(left, 880, 1215, 375));
    };
    button(cmdExport, "cmdExport", ShellTexts::cmdExport, 240, false);
    button(cmdImport, "cmdImport", ShellTexts::cmdImport, 1560, false);
    const auto onClick = [this](QPushButton* button, void (frmMain::*routine)()) {
        connect(button, &QPushButton::clicked, this,
                [this, routine] { reportingFailure([this, routine] { (this->*routine)(); }); });
    };
    onClick(cmdExport, &frmMain::cmdExport_Click);
    onClick(cmdImport, &frmMain::cmdImport_Click);

    const auto label = [central, layout](QLabel*& member, const char* name, const QString& caption,
                                         const QRect& place, bool visible, GrowingLayout::Share share = {}) {
        if (!member)
            member = new QLabel(central);
        member->setText(caption);
        member->setObjectName(QString::fromLatin1(name));
        member->setVisible(visible);
        layout->place(member, place, share);
    };
    label(Label4, "Label4", ShellTexts::label4, belowToolbar(120, 960, 5175, 255), false);
    Label1 = new SpacedLabel(central);  // its "元" lies past a run of blanks wider than the label
    label(Label1, "Label1", ShellTexts::label1, belowToolbar(6720, 960, 3375, 255), false, followsRight);
    // 165 twips wider than laid out, to the right: a total of 13 characters
    // (9,999,999,999) stands whole, clear of the caption and of the "元";
    // a longer one is set smaller rather than cut.
    lbTotal = new WholeTextLabel(central);
    label(lbTotal, "lbTotal", QString(), belowToolbar(8040, 960, 1740, 255), false, followsRight);
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbTotal->raise();  // drawn inside the blanks of Label1

    const auto grid = [central, layout](QTableView*& member, const char* name, const QRect& place,
                                        GrowingLayout::Share share) {
        member = new QTableView(central);
        member->setObjectName(QString::fromLatin1(name));
        member->setVisible(false);
        layout->place(member, place, share);
    };
    grid(DataGrid1, "DataGrid1", belowToolbar(240, 1320, 10095, 5535), fills);
    GridEnterWalk::install(DataGrid1);
    DataGrid1->setItemDelegate(new CheckedCellDelegate(DataGrid1));
    // The history's files above, their entries below, each half of the growth.
    grid(dghis1, "dghis1", belowToolbar(240, 1320, 10095, 2655), {0, 0, 1, 0.5});
    grid(dghis2, "dghis2", belowToolbar(240, 3960, 10095, 2895), {0, 0.5, 1, 0.5});
    m_fileView = new FileView(*this, central, *layout, StatusBar1);
}

QSqlDatabase& frmMain::db()
{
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
    for (QWidget* view : std::initializer_list<QWidget*>{lbTotal, Label1, Label4, DataGrid1, dghis1, dghis2,
                                                         cmdImport, cmdExport})
        view->hide();
    m_fileView->hideAll();
}

void frmMain::setButtonsEnabled(const QStringList& keys, bool enabled)
{
    for (const QString& key : keys)
        tbrButtons.value(key)->setEnabled(enabled);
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
    commitGridEdit();
    m_fileView->commitGridEdit();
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

void frmMain::EnterFileMode()
{
    fun = Mode::File;
    setStatusText(ShellTexts::modeFile);
    m_fileView->ShowCurrentFile();
}

void frmMain::CutOffCommand()
{
    m_fileView->CloseFileToHistory();
}

void frmMain::EnterHistoryMode()
{
    fun = Mode::History;
    setStatusText(ShellTexts::modeHistory);
    ShowHistory();
}

void frmMain::exitProgram()
{
    close();
}

void frmMain::AddEntryCommand()
{
    if (fun == Mode::Employees)
        AddEmployee();
    else if (fun == Mode::File)
        m_fileView->AddFileEntry();
}

void frmMain::DeleteCommand()
{
    if (fun == Mode::Employees)
        deleteEmployees();
    else if (fun == Mode::File)
        m_fileView->deleteCurrentEntry();
    else if (fun == Mode::History)
        DeleteHistory();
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
        QAction* action = tbrButtons.value(key);
        if (!action)
            continue;
        if (!m_duties.notClerk.isEmpty())
            action->setEnabled(false);
        action->setToolTip(m_duties.notClerk.isEmpty() ? captionOf(key) : m_duties.notClerk);
    }
    if (!m_duties.notClerk.isEmpty())
        cmdImport->setEnabled(false);
    cmdImport->setToolTip(m_duties.notClerk);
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
        if (fun == Mode::File) {
            fileView().reload();
        } else if (fun == Mode::Employees && m_employeeModel) {
            const QModelIndex current = DataGrid1->currentIndex();
            RequeryEmployees();
            if (current.isValid() && m_employeeModel->rowCount() > 0)
                DataGrid1->setCurrentIndex(m_employeeModel->index(
                    std::min(current.row(), m_employeeModel->rowCount() - 1), current.column()));
        }
    });
}

void frmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_watcher)
        m_watcher->look();
    QMainWindow::changeEvent(event);
}
