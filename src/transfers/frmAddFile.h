#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class Connection;
class FileEntryStore;
class QLabel;
class QLineEdit;
class QPushButton;

// Adds one entry to an open file, under the description the file's entries
// carry. Accepted once the entry is stored.
class frmAddFile : public QDialog {
    Q_OBJECT

public:
    frmAddFile(QWidget* owner, const QString& strConn, QString fileno);
    ~frmAddFile() override;

    // The warnings the clerk passed before this entry (Questions::overrides()),
    // named in its audit row.
    void setOverrides(const QStringList& overrides) { m_overrides = overrides; }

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

    QString m_fileno;
    QStringList m_overrides;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<FileEntryStore> m_store;
};
