#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the clerk chose to delete: the file selected in the summary grid, or
// every closed file of a range typed as two dates (kept as typed; both read
// as dates before the dialog closes).
struct HistoryDeletionChoice {
    enum class Kind { SelectedFile, Range };
    Kind kind = Kind::SelectedFile;
    QString from;
    QString to;
};

// Deleting history: the one closed file selected in the summary grid, or
// every closed file of a typed date range. It hands back the choice; the
// history view deletes.
class frmDelHis : public QDialog {
    Q_OBJECT

public:
    explicit frmDelHis(QWidget* owner);

    // Nothing when the dialog was left without OK.
    std::optional<HistoryDeletionChoice> choice() const { return m_choice; }

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void placeFrameContents();
    void cmdOK_Click();
    bool refusesDate(QLineEdit* box);

    std::optional<HistoryDeletionChoice> m_choice;
};
