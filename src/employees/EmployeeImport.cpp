/*
 * Replaces a company's employee list in a fixed order: the ids about to leave are worked out and
 * asked about first, then the backup is made, and the table is changed last.
 */
#include "employees/EmployeeImport.h"

#include "db/AuditTrail.h"
#include "db/FixQuotes.h"
#include "employees/EmployeeStore.h"
#include "settings/Backups.h"
#include "transfers/EmployeeDeletion.h"

#include <QSet>

bool EmployeeImport::replaceList(const QString& programFolder, QSqlDatabase& db, const Clock& clock,
                                 const QList<ListedEmployee>& listed, Questions& questions)
{
    EmployeeStore store(db);
    QSet<QString> kept;
    // Ids pass through FixQuotes on their way into the table; without it here, an id holding a '
    // would count as leaving.
    for (const ListedEmployee& l : listed)
        kept.insert(FixQuotes(l.employee.id));
    QStringList leaving;
    for (const Employee& employee : store.inTableOrder())
        if (!kept.contains(employee.id))
            leaving << employee.id;
    if (const auto question = EmployeeDeletion::stillPaidQuestion(db, leaving);
        question && !questions.confirm(*question))
        return false;
    Backups(programFolder, clock).makeAutomatic();
    const AuditOverrides overrides(db, questions.overrides());
    EmployeeListFile::replaceWith(store, listed);
    return true;
}
