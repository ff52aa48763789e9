#include "employees/EmployeeImport.h"

#include "settings/Backups.h"

void EmployeeImport::replaceList(const QString& programFolder, const Clock& clock, EmployeeStore& store,
                                 const QList<ListedEmployee>& listed)
{
    Backups(programFolder, clock).makeAutomatic();
    EmployeeListFile::replaceWith(store, listed);
}
