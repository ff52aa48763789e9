#pragma once

#include "db/CompanyRights.h"
#include "shell/Mode.h"
#include "shell/ViewHost.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <memory>

class ChangeWatcher;
class Clock;
class Connection;
struct BackupInfo;
class EmployeeView;
class FileView;
class frmHelp;
class HistoryView;
class QAction;
class QLabel;
class QStatusBar;
class QTimer;
class QToolBar;

// The main window: the toolbar, the mode switch, the status bar and the
// open company. Each mode shows its view (EmployeeView, FileView,
// HistoryView), which owns its grids, labels and commands; the window hands
// a toolbar command to the view of its mode. Defined in this file's
// frmMain.cpp (toolbar, modes, commands) and frmMainCompany.cpp (start-up,
// the open company, settings and restore).
class frmMain : public QMainWindow, public ViewHost {
    Q_OBJECT

public:
    explicit frmMain(QString programFolder, QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- the open company ----------------------------------------------------
    const QString& programFolder() const override { return m_programFolder; }
    QString strConn() const override { return m_strConn; }
    QSqlDatabase& db() override;
    const QString& DBName() const { return m_dbName; }  // the registry's file of the open company
    // The company of the registry's database file dbName opened on its
    // connection string: the window's connection to it.
    void openCompany(const QString& dbName, const QString& strConn);
    const Clock& clock() const override { return *m_clock; }  // the day every dated rule reads
    void setClock(const Clock& clock) { m_clock = &clock; }

    // ---- start-up (shell/frmMainCompany.cpp) ---------------------------------
    void Form_Load();                         // the start-up sequence
    void setSplashMilliseconds(int milliseconds) { m_splashMilliseconds = milliseconds; }

    // ---- the toolbar, the modes and the views --------------------------------
    QToolBar* tbr() const { return m_tbr; }
    QAction* tbrButton(const QString& key) const { return m_tbrButtons.value(key); }
    QStatusBar* StatusBar1() const { return m_statusBar; }
    QString statusText() const;               // the status bar's one text
    Mode mode() const { return m_mode; }
    EmployeeView& employeeView() const { return *m_employeeView; }
    FileView& fileView() const { return *m_fileView; }
    HistoryView& historyView() const { return *m_historyView; }

    void tbr_ButtonClick(const QString& key); // runs the command of the key
    struct ToolbarCommand {
        QString key;
        void (frmMain::*handler)();
    };
    static const QList<ToolbarCommand>& toolbarCommands();  // the dispatch, in order

    void HideAllViews() override;
    void SetToolbarState(const QString& key) override;
    void setButtonsEnabled(const QStringList& keys, bool enabled) override;
    void setMode(Mode mode) override { m_mode = mode; }
    void enterMode(Mode mode) override;

    // ---- the toolbar's commands ----------------------------------------------
    void EnterEmployeeMode();                 // fun 1, then the employee view and its buttons
    void EnterFileMode();                     // fun 2, then the file view
    void EnterHistoryMode();                  // fun 3, then the history query
    void AddEntryCommand();                   // by mode: employee or entry
    void DeleteCommand();                     // by mode: employees, an entry or history
    void SaveToDiskCommand();
    void CutOffCommand();
    void PrintRegister();
    void ShowSettings();
    void showHelp();
    void exitProgram();

private:
    // ---- shell/frmMain.cpp ---------------------------------------------------
    void createToolbar();
    void createStatusBar();
    void createViews();
    void setStatusText(const QString& text);
    void commitGridEdits();                   // a cell still being typed in, in any view
    // The commands this login has no right to are disabled, saying why.
    void applyDuties();

    // ---- shell/frmMainCompany.cpp --------------------------------------------
    void startUp(int& step);
    // A backup chosen in the settings restored, the open company closed
    // while its file is replaced and opened again.
    void RestoreBackup(const BackupInfo& backup);
    void startUpFailed(const QString& description, int step);
    // A removal before the open company moved it down to index: the main
    // window goes on with it there, its database file and DBName following.
    void followOpenCompany(int index);
    // Every connection to the open company closed, the views gone.
    void closeCompany();
    void closeEvent(QCloseEvent* event) override;

    QString m_programFolder;
    QString m_dbName = QStringLiteral("ravarivo0.mdb");
    QString m_strConn;
    std::unique_ptr<Connection> conn;         // the main connection
    const Clock* m_clock;
    int m_splashMilliseconds = 2000;          // how long the splash stays
    Mode m_mode = Mode::None;                 // fun

    QToolBar* m_tbr = nullptr;
    QHash<QString, QAction*> m_tbrButtons;    // by key
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusText = nullptr;
    frmHelp* m_help = nullptr;
    // Another clerk's commits to the open company show by themselves: the
    // watcher on the window's connection, gone before it.
    void watchCompany();
    void showOtherClerksChange();
    void changeEvent(QEvent* event) override;  // back at the window: a folder is looked at
    std::unique_ptr<ChangeWatcher> m_watcher;
    QTimer* m_showChangeLater = nullptr;  // while a dialog or a cell's editor is open
    EmployeeView* m_employeeView = nullptr;
    FileView* m_fileView = nullptr;
    HistoryView* m_historyView = nullptr;
    LoginDuties m_duties;
    QString m_dutiesOf;  // the strConn they were read for
};
