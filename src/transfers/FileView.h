#pragma once

#include "db/CompanyRights.h"
#include "transfers/WrittenFileChange.h"

#include <QObject>
#include <QString>
#include <functional>

class FileEntryModel;
class GrowingLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class QWidget;
class ViewHost;

// File mode's view: the open transfer file in DataGrid1 (amount and memo
// edited in place), its description, total and state against the bank, the
// file buttons, and the toolbar's commands on the file. Every change goes
// through the core's use cases (WrittenFileChange, CutOff, FileEntryStore,
// TransferFileStore, FileReleaseStore).
class FileView : public QObject {
    Q_OBJECT

public:
    // The controls stand on area, placed by its layout; the file's state and
    // its release button in the window's status bar.
    FileView(ViewHost& host, QWidget* area, GrowingLayout& layout, QStatusBar* statusBar);
    ~FileView() override;

    // ---- the toolbar's commands in file mode --------------------------------
    void ShowCurrentFile();                   // the file dialog, then the chosen file
    bool AddFileEntry();                      // true when an entry was added
    void deleteCurrentEntry();
    void CloseFileToHistory();                // the cut-off
    void ReleaseCommand();
    // Before the bank file or the register reads the file: the grid shows
    // the file as stored.
    void readAgain();

    // The file read anew as stored, the current cell kept where it still is;
    // for a change another clerk made. Nothing when no file is open.
    void reload();

    bool chooseFile();                        // the file dialog; true when a file was chosen
    void openFile(const QString& fileno);     // the grid and its labels on the file
    void cmdAddFile_Click();
    void cmdDelFile_Click();

    const QString& fileno() const { return m_fileno; }  // the open file, empty before one
    bool isOpen() const { return m_entries != nullptr; }

    void hideAll();
    void hideFileButtons();
    void drop();                              // the grid detached and hidden, the file's model gone
    void commitGridEdit();                    // writes a cell the clerk is still typing in
    // The commands this login has no right to are disabled, saying why.
    void applyDuties(const LoginDuties& duties);

    QPushButton* cmdAddFile = nullptr;
    QPushButton* cmdDelFile = nullptr;
    QLabel* label2 = nullptr;
    QLabel* labFDesrc = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbTotal = nullptr;
    QLabel* labFState = nullptr;              // in the status bar: the file's state against the bank
    QPushButton* cmdRelease = nullptr;        // in the status bar, beside the state
    QTableView* DataGrid1 = nullptr;

private:
    void createControls(QWidget* area, GrowingLayout& layout, QStatusBar* statusBar);
    void bindFileGrid();
    void SetFileColumns();
    void showFileDescription();
    void showFileState();
    void showFileTotal();
    void showReleaseState();
    void showFileLabels(bool shown);
    void backToStart();                       // the file gone: the window in its start state
    // Before a change to the open file, the core's questions; overrides are
    // the warnings passed, which the open file's writes then record.
    bool mayChangeFile(WrittenFileChange::Change change, QStringList& overrides);
    // Another clerk changed or removed what the grid showed: the file is
    // read anew (or, gone, leaves the window in its start state), then the
    // clerk is told.
    void reloadCollidedFile(const QString& text);
    // Runs a change of the open file as the grid shows it; false when it
    // collided (then reloaded and told).
    bool changedAsShown(const std::function<void()>& change);

    ViewHost& m_host;
    QString m_fileno;
    FileEntryModel* m_entries = nullptr;
    bool m_openFileWritten = false;           // as labFState last showed it
};
