#pragma once

#include "platform/Refusal.h"
#include "transfers/FileEntryStore.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Connection;
class QLabel;
class QLineEdit;
class QPushButton;

// Typing one entry for the open file. OK hands the entry to the file view's
// store, which checks and adds it; a refusal keeps the dialog open on the box
// it names. Accepted once the entry is stored. Its own connection only reads
// the employee's name.
class frmAddFile : public QDialog {
    Q_OBJECT

public:
    using Store = std::function<std::optional<Refusal>(const EntryDraft&)>;

    frmAddFile(QWidget* owner, const QString& strConn, Store store);
    ~frmAddFile() override;

    // The entry stored; nothing when the dialog was left.
    std::optional<EntryDraft> added() const { return m_added; }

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

    Store m_storeEntry;
    std::optional<EntryDraft> m_added;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<FileEntryStore> m_store;
};
