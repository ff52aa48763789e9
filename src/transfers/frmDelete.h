#pragma once

#include <QDialog>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Asks, in employee mode, whether one employee or all are to be deleted.
class frmDelete : public QDialog {
    Q_OBJECT

public:
    explicit frmDelete(QWidget* owner);

    // The kind of deletion confirmed (1 the record, 2 all); nothing when cancelled.
    std::optional<qint16> deleteType() const { return m_deleteType; }

    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void cmdOK_Click();

    std::optional<qint16> m_deleteType;
};
