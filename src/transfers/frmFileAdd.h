#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class Connection;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TransferFileStore;
class frmMain;

// Choosing the current file the main window works on: load one, make a new
// one for today, or copy a current or history file. It answers through the
// main window's fileno and bln.
class frmFileAdd : public QDialog {
    Q_OBJECT

public:
    explicit frmFileAdd(frmMain& owner);
    ~frmFileAdd() override;

    // Set by frmDesrc and the copy command.
    QString memo;
    QString desrc;
    bool bln = false;

    QRadioButton* Option1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QListWidget* lstCurr = nullptr;
    QListWidget* lstCurrKey = nullptr;  // hidden: the file number of each lstCurr item
    QRadioButton* Option2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QListWidget* lstHis = nullptr;
    QListWidget* lstHisKey = nullptr;   // hidden: the file number of each lstHis item
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void FillFileLists();
    void Option1_Click();
    void Option2_Click();
    void cmdLoad_Click();
    void cmdAdd_Click();
    void cmdCopy_Click();
    bool askDescriptionForCopy();
    void opened(const QString& fileno, const QString& message);

    frmMain& m_owner;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<TransferFileStore> m_store;
};
