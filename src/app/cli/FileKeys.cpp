/*
 * Looks up each key in the store of its kind and throws at the first one missing, leaving later
 * keys unchecked; an empty list passes.
 */
#include "app/cli/FileKeys.h"

#include "history/HistoryStore.h"
#include "platform/Failure.h"
#include "transfers/FileEntryStore.h"
#include "transfers/texts.h"

void FileKeys::requireExisting(QSqlDatabase& db, Kind kind, const QStringList& keys)
{
    for (const QString& key : keys) {
        const bool found = kind == Kind::Current ? FileEntryStore(db).hasFile(key) : HistoryStore(db).hasFile(key);
        if (!found)
            throw Failure(TransferTexts::NoSuchFileNumbered.arg(key));
    }
}
