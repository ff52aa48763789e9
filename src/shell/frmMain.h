#pragma once

#include "db/CompanyRights.h"
#include "history/HistoryRange.h"
#include "shell/Mode.h"
#include "shell/ViewHost.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class ChangeWatcher;
class Clock;
class Connection;
struct BackupInfo;
class EmployeeGridModel;
class FileView;
class GrowingLayout;
class frmHelp;
class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class QTimer;
class QToolBar;

// The main window: toolbar, status bar, the grids and labels every mode shows
// its data in, and the public state through which dialogs get their context
// and hand back their results. The routines behind the toolbar live with
// their rooms (employees/, transfers/, history/, output/, settings/); each
// room defines its own frmMain members in a file of its own.
class frmMain : public QMainWindow, public ViewHost {
    Q_OBJECT

public:
    explicit frmMain(QString programFolder, QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- public state -------------------------------------------------------
    Mode fun = Mode::None;
    QString DBName = QStringLiteral("ravarivo0.mdb");
    bool bln = false;           // the last dialog completed
    HistoryRange historyRange;  // of the last history query

    const QString& programFolder() const override { return m_programFolder; }
    QString strConn() const override { return m_strConn; }
    QSqlDatabase& db() override;
    FileView& fileView() const { return *m_fileView; }
    // The company of the registry's database file dbName opened on its
    // connection string: the window's connection to it.
    void openCompany(const QString& dbName, const QString& strConn);

    // ---- shell (shell/frmMain.cpp) -----------------------------------------
    void Form_Load();                         // the start-up sequence
    void HideAllViews() override;
    void SetToolbarState(const QString& key) override;
    void setButtonsEnabled(const QStringList& keys, bool enabled) override;
    void setMode(Mode mode) override { fun = mode; }
    void tbr_ButtonClick(const QString& key); // runs the command of the key
    struct ToolbarCommand {
        QString key;
        void (frmMain::*handler)();
    };
    static const QList<ToolbarCommand>& toolbarCommands();  // the dispatch, in order
    void EnterFileMode();                     // fun 2, then the file view
    void EnterHistoryMode();                  // fun 3, then the history query
    void exitProgram();
    void CutOffCommand();
    void AddEntryCommand();                   // by mode: employee or entry
    void DeleteCommand();                     // by mode: employees/entries or history
    void showHelp();
    QString statusText() const;               // the status bar's one text
    int splashMilliseconds = 2000;            // how long the splash stays
    const Clock& clock() const override { return *m_clock; }  // the day every dated rule reads
    void setClock(const Clock& clock) { m_clock = &clock; }

    QToolBar* tbr = nullptr;
    QHash<QString, QAction*> tbrButtons;      // by key
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdImport = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbTotal = nullptr;
    QTableView* DataGrid1 = nullptr;
    QTableView* dghis1 = nullptr;
    QTableView* dghis2 = nullptr;

    // ---- employees (employees/frmMainEmployees.cpp) ------------------------
    void ShowEmployees();
    void SetEmployeeColumns();
    void AddEmployee();                       // the add command in mode 1
    void cmdExport_Click();
    void cmdImport_Click();
    void EnterEmployeeMode();                 // fun 1, then the employee view and its buttons
    void RequeryEmployees();                  // after the list changed: grid, columns, focus

    void deleteEmployees();                   // the delete command in mode 1
    void commitGridEdit();                    // writes a cell the clerk is still typing in
    void createEmployeeModel();
    void tellGridFailure(const QString& text, const QString& title);  // after the grid is done with its editor

    // ---- history (history/frmMainHistory.cpp) ------------------------------
    void ShowHistory();
    void SetHistoryColumns();
    void SetHistoryDetailColumns();
    void DeleteHistory();                     // the delete command in mode 3
    void dghis1_RowColChange();               // the selected file's entries into dghis2
    QString selectedHistoryFileno() const;    // hf_fileno of dghis1's current row, empty if none
    class HistorySummaryModel* adoHis1 = nullptr;  // source of dghis1, made on first use
    class HistoryEntryModel* adoHis2 = nullptr;    // source of dghis2

    // ---- bank disk file (output/frmMainDisk.cpp) ---------------------------
    void SaveToDiskCommand();

    // The commands this login has no right to are disabled, saying why.
    void applyDuties();

    // ---- printed register (output/frmMainRegister.cpp) ---------------------
    void PrintRegister();

    // ---- settings (settings/frmMainSettings.cpp) ---------------------------
    void ShowSettings();
    // A removal before the open company moved it down to index: the main
    // window goes on with it there, its database file and DBName following.
    void followOpenCompany(int index);
    // Every connection to the open company closed, the views gone.
    void closeCompany();
    // ---- backups (settings/frmMainBackups.cpp) -----------------------------
    // Before a cut-off or a history deletion; false (after telling why) when
    // none could be made, and the change is then not made.
    void RestoreBackup(const BackupInfo& backup);

private:
    QString m_programFolder;
    std::unique_ptr<Connection> conn;         // the main connection

    // ---- shell (shell/frmMain.cpp) -----------------------------------------
    void createToolbar();
    void createStatusBar();
    void createViews();
    void setStatusText(const QString& text);
    void startUp(int& step);
    void startUpFailed(const QString& description, int step);
    void closeEvent(QCloseEvent* event) override;
    QLabel* m_statusText = nullptr;
    frmHelp* m_help = nullptr;
    // Another clerk's commits to the open company show by themselves: the
    // watcher on the window's connection, gone before it.
    void watchCompany();
    void showOtherClerksChange();
    void changeEvent(QEvent* event) override;  // back at the window: a folder is looked at
    std::unique_ptr<ChangeWatcher> m_watcher;
    QTimer* m_showChangeLater = nullptr;  // while a dialog or a cell's editor is open
    const Clock* m_clock;

    // ---- employees (employees/frmMainEmployees.cpp) ------------------------
    EmployeeGridModel* m_employeeModel = nullptr;

    QString m_strConn;
    FileView* m_fileView = nullptr;
    LoginDuties m_duties;
    QString m_dutiesOf;  // the strConn they were read for
};
