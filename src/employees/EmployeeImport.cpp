#include "employees/EmployeeImport.h"

#include "settings/Backups.h"

QList<ListedEmployee> EmployeeImport::replaceList(const QString& programFolder, const Clock& clock,
                                                  EmployeeStore& store, const QString& path, ListFormat format)
{
    const QList<ListedEmployee> listed = EmployeeListFile::read(path, format);
    Backups(programFolder, clock).makeAutomatic();
    EmployeeListFile::replaceWith(store, listed);
    return listed;
}
