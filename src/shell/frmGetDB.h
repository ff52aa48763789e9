#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class CompanyRegistry;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The company chooser: one option per company of the registry. OK hands back
// the company chosen; closing the window chooses none, and the defaults stay.
class frmGetDB : public QDialog {
    Q_OBJECT

public:
    struct Choice {
        int index;     // the company's index in the registry
        QString name;  // as its option shows it
    };

    frmGetDB(QWidget& owner, const CompanyRegistry& registry);

    std::optional<Choice> choice() const { return m_choice; }

    QGroupBox* Frame1 = nullptr;
    QList<QRadioButton*> Option1;
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();

private:
    void addOption(int index, const QString& name);
    // Every option, its frame and the window as wide as the longest name.
    void widenForNames();

    std::optional<Choice> m_choice;
};
