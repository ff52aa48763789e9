#include "sheets/SheetAmountStore.h"

#include "db/AuditTrail.h"
#include "db/FixQuotes.h"
#include "db/TextRows.h"
#include "db/TransactionGuard.h"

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

    QList<QVariantList> rows;
    rows.reserve(changes.size());
    qint64 before = 0;
    qint64 after = 0;
    for (const SheetChange& change : changes) {
        const QString memo = change.memo ? FixQuotes(*change.memo) : change.entry.memo;
        rows << QVariantList{change.amount, memo, fileno, change.entry.seqno};
        before += change.entry.amount.value_or(0);
        after += change.amount;
    }
    // One statement on a server, whatever the sheet's length.
    TextRows::update(m_db, QStringLiteral("mfile"), {QStringLiteral("mf_amt"), QStringLiteral("mf_memo")},
                     {QStringLiteral("mf_fileno"), QStringLiteral("mf_seqno")}, rows);
    AuditTrail(m_db).record({AuditAction::EntryChanged, fileno,
                             QStringLiteral("sheet %1").arg(changes.size()), before, after});
    transaction.commit();
}
