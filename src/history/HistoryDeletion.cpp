#include "history/HistoryDeletion.h"

#include "history/HistoryStore.h"
#include "platform/Failure.h"
#include "settings/Backups.h"
#include "transfers/texts.h"

int HistoryDeletion::deleteFile(const QString& programFolder, QSqlDatabase& db, const Clock& clock,
                                const QString& key)
{
    HistoryStore store(db);
    if (!store.hasFile(key))
        throw Failure(TransferTexts::NoSuchFileNumbered.arg(key));
    Backups(programFolder, clock).makeAutomatic();
    return store.deleteFile(key);
}

int HistoryDeletion::deleteRange(const QString& programFolder, QSqlDatabase& db, const Clock& clock,
                                 const QDate& from, const QDate& to)
{
    Backups(programFolder, clock).makeAutomatic();
    return HistoryStore(db).deleteRange(from, to);
}
