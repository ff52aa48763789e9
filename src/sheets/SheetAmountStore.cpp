#include "sheets/SheetAmountStore.h"

#include "db/AuditTrail.h"
#include "db/EngineFailure.h"
#include "db/FixQuotes.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"

#include <QHash>

void SheetAmountStore::apply(const QString& fileno, const QList<SheetChange>& changes)
{
    TransactionGuard transaction(m_db);
    // Another clerk may have added, removed or changed an entry since the
    // sheet was checked: then the plan is not this file's any more.
    const QList<FileEntry> stored = FileEntryStore(m_db).lockEntries(fileno);
    QList<FileEntry> checked;
    for (const SheetChange& change : changes)
        checked << change.entry;
    FileEntryStore::requireShown(stored, checked);

    Sql::Statement update(m_db, QStringLiteral("UPDATE mfile SET mf_amt = ?, mf_memo = ? "
                                               "WHERE mf_fileno = ? AND mf_seqno = ?"));
    qint64 before = 0;
    qint64 after = 0;
    for (const SheetChange& change : changes) {
        const QString memo = change.memo ? FixQuotes(*change.memo) : change.entry.memo;
        update.exec({change.amount, memo, fileno, change.entry.seqno});
        before += change.entry.amount.value_or(0);
        after += change.amount;
    }
    AuditTrail(m_db).record({AuditAction::EntryChanged, fileno,
                             QStringLiteral("sheet %1").arg(changes.size()), before, after});
    transaction.commit();
}
