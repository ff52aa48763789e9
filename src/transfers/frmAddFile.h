#pragma once

#include <QDialog>
#include <memory>

class Connection;
class FileEntryStore;
class QLabel;
class QLineEdit;
class QPushButton;
class frmMain;

// Adds one entry to the main window's open file, with the file's description
// as the main window shows it. Sets the main window's bln.
class frmAddFile : public QDialog {
    Q_OBJECT

public:
    explicit frmAddFile(frmMain& owner);
    ~frmAddFile() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtID = nullptr;
    QLabel* lbName = nullptr;
    QLineEdit* txtAmt = nullptr;
    QLineEdit* txtMemo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void txtID_LostFocus();
    void txtMemo_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    frmMain& m_owner;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<FileEntryStore> m_store;
};
