#pragma once

#include "db/CompanyRights.h"
#include "history/HistoryRange.h"
#include "shell/Mode.h"
#include "transfers/WrittenFileChange.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>

class Clock;
class Connection;
struct BackupInfo;
class EmployeeGridModel;
class frmHelp;
class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolBar;

// The main window: toolbar, status bar, the grids and labels every mode shows
// its data in, and the public state through which dialogs get their context
// and hand back their results. The routines behind the toolbar live with
// their rooms (employees/, transfers/, history/, output/, settings/); each
// room defines its own frmMain members in a file of its own.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit frmMain(QString programFolder, QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- public state -------------------------------------------------------
    Mode fun = Mode::None;
    QString strConn;
    QString DBName = QStringLiteral("ravarivo0.mdb");
    QString fileno;             // the open transfer file
    bool bln = false;           // the last dialog completed
    HistoryRange historyRange;  // of the last history query

    const QString& programFolder() const { return m_programFolder; }

    // ---- shell (shell/frmMain.cpp) -----------------------------------------
    void Form_Load();                         // the start-up sequence
    void HideAllViews();
    void SetToolbarState(const QString& key);
    void tbr_ButtonClick(const QString& key); // runs the command of the key
    struct ToolbarCommand {
        QString key;
        void (frmMain::*handler)();
    };
    static const QList<ToolbarCommand>& toolbarCommands();  // the dispatch, in order
    void EnterFileMode();                     // fun 2, then the file view
    void EnterHistoryMode();                  // fun 3, then the history query
    void exitProgram();
    void AddEntryCommand();                   // by mode: employee or entry
    void DeleteCommand();                     // by mode: employees/entries or history
    void showHelp();
    QString statusText() const;               // the status bar's one text
    int splashMilliseconds = 2000;            // how long the splash stays
    const Clock& clock() const { return *m_clock; }  // the day every dated rule reads
    void setClock(const Clock& clock) { m_clock = &clock; }

    QToolBar* tbr = nullptr;
    QHash<QString, QAction*> tbrButtons;      // by key
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdAddFile = nullptr;
    QPushButton* cmdDelFile = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* label2 = nullptr;
    QLabel* labFDesrc = nullptr;
    QLabel* labFState = nullptr;  // the open file's state against the bank
    bool m_openFileWritten = false;  // as labFState last showed it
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

    // ---- transfer files (transfers/frmMainFiles.cpp) -----------------------
    void ShowCurrentFile();
    void SetFileColumns();
    void AddFileEntry();                      // the add command in mode 2
    void DeleteEmployeesOrEntries();          // the delete command in modes 1 and 2
    bool chooseFile();                        // the file dialog; fileno and bln from its answer
    void cmdAddFile_Click();
    void cmdDelFile_Click();
    void CloseFileToHistory();
    class FileEntryModel* fileEntries = nullptr;  // the open file's entries while DataGrid1 shows them
    void bindFileGrid();                      // DataGrid1 on fileno's entries: columns, total
    void showFileDescription();
    void showFileState();
    // Before a change to the open file, the core's questions; overrides are
    // the warnings passed, which the open file's writes then record.
    bool mayChangeFile(WrittenFileChange::Change change, QStringList& overrides);
    void showFileTotal();
    void dropFileGrid();                      // DataGrid1 detached and hidden, the file's model gone
    void deleteCurrentEntry();
    void deleteEmployees();
    void commitGridEdit();                    // writes a cell of DataGrid1 the clerk is still typing in
    void createEmployeeModel();
    void tellGridFailure(const QString& text, const QString& title);  // after the grid is done with its editor
    // Another clerk changed or removed what the file grid showed: the file
    // is read anew (or, gone, leaves the window in its start state), then
    // the clerk is told.
    void reloadCollidedFile(const QString& text);
    // Runs a change of the open file as the grid shows it; false when it
    // collided (then reloaded and told).
    bool changedAsShown(const std::function<void()>& change);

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

    // ---- releases and rights (transfers/frmMainRelease.cpp) ----------------
    QPushButton* cmdRelease = nullptr;        // in the status bar, beside the open file's state
    void createReleaseButton();
    void ReleaseCommand();
    // Where the company requires releases: the open file's, and whether this
    // login may give it.
    void showReleaseState();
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
    void setButtons(const QStringList& keys, bool enabled);
    void setStatusText(const QString& text);
    void startUp(int& step);
    void startUpFailed(const QString& description, int step);
    void closeEvent(QCloseEvent* event) override;
    QLabel* m_statusText = nullptr;
    frmHelp* m_help = nullptr;
    const Clock* m_clock;

    // ---- employees (employees/frmMainEmployees.cpp) ------------------------
    EmployeeGridModel* m_employeeModel = nullptr;

    // ---- releases and rights (transfers/frmMainRelease.cpp) ----------------
    LoginDuties m_duties;
    QString m_dutiesOf;  // the strConn they were read for
};
