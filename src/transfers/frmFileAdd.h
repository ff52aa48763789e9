#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class Clock;
class Connection;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class TransferFileStore;

// Choosing the current file the main window works on: load one, make a new
// one for today, or copy a current or history file. It hands back the number
// of the file to open.
class frmFileAdd : public QDialog {
    Q_OBJECT

public:
    frmFileAdd(QWidget* owner, const QString& strConn, const Clock& clock);
    ~frmFileAdd() override;

    // The file loaded, created or copied; nothing when the dialog was left.
    std::optional<QString> chosenFile() const { return m_chosen; }

    // From frmDesrc or the copy command's input box.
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
    bool askDescription();
    void opened(const QString& fileno, const QString& message);

    std::optional<QString> m_chosen;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<TransferFileStore> m_store;
};
