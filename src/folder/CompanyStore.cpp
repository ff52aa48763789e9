/*
 * Picks the store by whether the registry names a server, and works out whose record tells of a
 * removal.
 */
#include "folder/CompanyStore.h"

#include "folder/CompanyRegistry.h"
#include "folder/FolderCompanies.h"
#include "folder/ServerCompanies.h"

#include <QFileInfo>

std::unique_ptr<CompanyStore> CompanyStore::of(const CompanyRegistry& registry)
{
    const QString server = registry.server();
    if (!server.isEmpty())
        return std::make_unique<ServerCompanies>(server);
    return std::make_unique<FolderCompanies>(QFileInfo(registry.path()).path());
}

int CompanyStore::recordedRemovalIn(int index, int companies)
{
    // Of 3 companies, removing 1 gives 1, the number the old company 2 takes; removing 2 gives 1,
    // the new last.
    return index < companies - 1 ? index : index - 1;
}
