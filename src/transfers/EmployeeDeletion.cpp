#include "transfers/EmployeeDeletion.h"

#include "settings/Backups.h"
#include "transfers/EmployeeDeletionStore.h"

int EmployeeDeletion::removeAll(const QString& programFolder, QSqlDatabase& db, const Clock& clock)
{
    Backups(programFolder, clock).makeAutomatic();
    return EmployeeDeletionStore(db).removeAll();
}
