#pragma once

#include "settings/Backups.h"
#include "settings/CompanySettings.h"

#include <QDialog>
#include <QMap>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabBar;

// The settings dialog: one tab per company and one set of boxes for the
// company of the selected tab. What is typed reaches the registry when
// another tab is selected, when OK is pressed or when a company is added;
// the close box discards it.
class frmConfig : public QDialog {
    Q_OBJECT

public:
    // openCompany: the company the main window has open, which cannot be
    // removed.
    frmConfig(const QString& programFolder, std::optional<int> openCompany,
              QWidget* parent = nullptr);

    void TS1_Click();  // the tab handling
    void txtcpname_Change();
    void cmdOK_Click();
    void cmdAdd_Click();
    void cmdDel_Click();
    void ClearCompanyFields();
    // The backups listed; a chosen one closes the dialog and is handed back,
    // for the main window restores it (the restore asks) with its company closed.
    void cmdRestore_Click();
    // A backup of every company now, to restore from later.
    void cmdBackup_Click();
    void cmdAudit_Click();
    // The office's admin's: the rights of its logins.
    void cmdRights_Click();
    std::optional<BackupInfo> restoreFrom() const { return m_restoreFrom; }
    // The resend days changed, by company index, for the main window to
    // store (the dialog stores none): those of every tab left or saved.
    QMap<int, int> resendDays() const { return m_resendDays; }
    // Where the main window's company is now: a removal before it moves it.
    std::optional<int> openCompany() const { return m_openCompany; }

    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdBackup = nullptr;
    QPushButton* cmdAudit = nullptr;
    QPushButton* cmdRights = nullptr;
    QTabBar* TS1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lbcpname = nullptr;
    QLineEdit* txtcpname = nullptr;
    QLabel* lbaddr = nullptr;
    QPlainTextEdit* txtAddr = nullptr;
    QLabel* lbTel = nullptr;
    QLineEdit* txtTel = nullptr;
    QLabel* lbMemo = nullptr;
    QPlainTextEdit* txtMemo = nullptr;
    QLabel* lbResend = nullptr;
    QSpinBox* spnResend = nullptr;

    int currTab = 0;              // position from 1 of the shown company's tab
    QList<CompanyDetails> compInfo;
    qint16 editState = 0;         // 0 loading, 1 adding, 3 ready

private:
    void buildControls();
    // The shown company's resend days: read as its tab is shown; kept when
    // the clerk changed them, as the tab is left.
    void showResendDays();
    void keepResendDays();
    // What this login may not do is disabled, saying why.
    void showWhatTheLoginMay();
    void LoadCompanies();
    // False (after telling the clerk) when the shown company could not be
    // saved; the selection then returns to its tab and nothing is lost.
    bool saveAndShowSelected();
    // The box of a company value a refusal names.
    QWidget* boxOf(Field field) const;
    void addCompanyTab(int index, const QString& name);
    void showCompany(const CompanyDetails& details);
    CompanyDetails shownCompany() const;

    CompanySettings m_settings;
    std::optional<int> m_openCompany;
    std::optional<BackupInfo> m_restoreFrom;
    int m_shownResend = 0;
    QMap<int, int> m_resendDays;
    QString m_folder;
};
