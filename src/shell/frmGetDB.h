#pragma once

#include <QDialog>
#include <QList>

class CompanyRegistry;
class QGroupBox;
class QPushButton;
class QRadioButton;
class frmMain;

// The company chooser: one option per company of the registry. OK records
// the choice in the main window; closing the window keeps the defaults.
class frmGetDB : public QDialog {
    Q_OBJECT

public:
    frmGetDB(frmMain& main, const CompanyRegistry& registry);

    QGroupBox* Frame1 = nullptr;
    QList<QRadioButton*> Option1;
    QPushButton* cmdOK = nullptr;

    void cmdOK_Click();

private:
    void addOption(int index, const QString& name);

    frmMain& m_main;
};
