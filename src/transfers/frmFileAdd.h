#pragma once

#include "transfers/TransferFileStore.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class Connection;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

// What the file dialog has the file view do: make a new file for today from a
// description and memo, or copy a current or history file (nothing when the
// file to copy is gone). Failures throw; the dialog then stays open.
struct FileOpening {
    std::function<QString(const QString& description, const QString& memo)> create;
    std::function<std::optional<QString>(FileSource source, const QString& key, const QString& description,
                                         const QString& memo)>
        copy;
};

// Choosing the current file the main window works on: load one, make a new
// one for today, or copy a current or history file. It hands back the number
// of the file to open. Its own connection only reads the lists.
class frmFileAdd : public QDialog {
    Q_OBJECT

public:
    frmFileAdd(QWidget* owner, const QString& strConn, const Clock& clock, FileOpening opening);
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

    FileOpening m_opening;
    std::optional<QString> m_chosen;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<TransferFileStore> m_store;
};
