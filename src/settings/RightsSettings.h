#pragma once

#include "db/CompanyRights.h"

#include <QList>
#include <QString>
#include <QStringList>

// One login's duty in one company, as the rights tab and `rights` list it.
struct CompanyRightRow {
    int company;  // the number the admin sees
    QString companyName;
    QString login;
    Duty duty;
};

// The rights of an office's logins to its companies, for the settings
// dialog's rights tab and the batch tool's grant, revoke and rights. Only
// the office's admin lists or changes them; a folder has no logins and
// refuses them all. Each change is one server transaction. Throws Failure
// with the text to show.
class RightsSettings {
public:
    explicit RightsSettings(QString programFolder);

    // Whether the folder's people sign in as logins of their own (an
    // office's server), whose rights can be given.
    bool hasLogins() const;
    // Whether this login may manage the rights (false in a folder).
    bool isAdmin() const;
    // The text of why not, for the window's tooltip; empty when it may.
    QString whyNotAdmin() const;

    QList<CompanyRightRow> all() const;
    // The server's logins, for choosing one.
    QStringList logins() const;
    void grant(const QString& login, int company, Duty duty) const;
    void revoke(const QString& login, int company, Duty duty) const;

    static QString dutyText(Duty duty);  // "製作", "覆核"
    const QString& folder() const { return m_folder; }

private:
    // strConn of the office's database; empty where nobody signs in.
    QString office() const;
    // The same, refused where nobody signs in.
    QString officeOrRefuse() const;
    void change(const QString& login, int company, Duty duty, bool grant) const;

    QString m_folder;
};
