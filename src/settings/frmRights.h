#pragma once

#include "settings/RightsSettings.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

// The rights of the office's logins to its companies, for its admin: every
// right given, and a login, a company and a duty to grant or revoke.
class frmRights : public QDialog {
    Q_OBJECT

public:
    explicit frmRights(const QString& programFolder, QWidget* parent = nullptr);

    void cmdGrant_Click();
    void cmdRevoke_Click();

    QTableWidget* dgRights = nullptr;
    QComboBox* cboLogin = nullptr;
    QComboBox* cboCompany = nullptr;
    QComboBox* cboDuty = nullptr;
    QPushButton* cmdGrant = nullptr;
    QPushButton* cmdRevoke = nullptr;

private:
    void ShowRights();
    void change(bool grant);

    RightsSettings m_rights;
};
