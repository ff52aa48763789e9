#pragma once

#include "folder/CompanyDetails.h"
#include "folder/CompanyRegistry.h"
#include "platform/Refusal.h"

#include <QList>
#include <QString>
#include <optional>

// The rules for the companies of one program folder, on whichever store it
// keeps them (CompanyStore): their details, adding one with a fresh copy of
// the template database, and removing one, every later company moving one
// number down. Shared by the settings dialog and the batch tool. check()
// answers the input check; the changes refuse the same input again, and
// fail, by throwing Failure with the message to show.
//
// A clerk elsewhere with a company of an office's server open keeps his own
// through a removal (its schema is his connection's). The companies this
// object last listed (all()) are the ones its changes address: an index
// that another clerk's change has given to another company since is
// refused with listChanged, not written over.
class CompanySettings {
public:
    explicit CompanySettings(QString programFolder);

    // A count that is missing, not a number or below 1 reads as one company,
    // so a broken registry still shows company 0 and can be repaired.
    int count() const;
    // Writes that count back when the stored one is not usable.
    void repairCount();

    // Refuses an index outside 0 to count - 1.
    void checkIndex(int index) const;

    // Text the registry's code page cannot hold, named with the first
    // value that holds it.
    static std::optional<Refusal> check(const CompanyDetails& details);

    CompanyDetails details(int index) const;
    // The registry's four values of company index in a folder.
    static QList<ProfileValue> registryValues(int index, const CompanyDetails& details);
    QList<CompanyDetails> all() const;  // index 0 to count - 1
    // Refuses text the registry's code page cannot hold before writing anything.
    void setDetails(int index, const CompanyDetails& details);
    // The company's window of the resend rule (see ResendDays); setting it
    // refuses a number out of its range and is recorded in its audit.
    int resendDays(int index) const;
    void setResendDays(int index, int days);

    // Copies the template to the next index's database, writes the new
    // company's section when details are given (the dialog writes it later
    // from what is typed) and raises the count, all or nothing. Returns the
    // new index. Refused when the registry cannot be read.
    int add(const std::optional<CompanyDetails>& details = std::nullopt);

    // Removes company index: every later section and database shifts down
    // one index, all or nothing. openCompany is the company whose database
    // the main window holds open: it is refused; a company after it moves
    // to the index before, and the window follows it there.
    void remove(int index, std::optional<int> openCompany = std::nullopt);

private:
    // Refuses an index whose company is no longer the one this object
    // listed (schema: the company's lasting name as the store has it now).
    void refuseMoved(int index, const QString& schema) const;
    static void refuseUnstorable(const CompanyDetails& details);

    QString m_folder;
    CompanyRegistry m_registry;
    // The lasting names of the companies as last listed, by index.
    mutable QStringList m_listed;
};
