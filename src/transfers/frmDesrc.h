#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// What frmDesrc hands back: the description and memo as typed.
struct FileDescription {
    QString desrc;
    QString memo;
};

// The description and memo of a new or copied file, handed back to the file
// dialog that opened it.
class frmDesrc : public QDialog {
    Q_OBJECT

public:
    explicit frmDesrc(QWidget* owner);

    // The checked description and memo after OK; nothing when cancelled.
    std::optional<FileDescription> description() const { return m_description; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtDesrc = nullptr;
    QLineEdit* txtMemo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void cmdOK_Click();

    std::optional<FileDescription> m_description;
};
