/*
 * Deletes closed history in a fixed order: check that there is something to delete, ask the clerk,
 * back up the folder, then delete through HistoryStore. A declined question returns before the
 * backup, and a backup that throws leaves the history as it was.
 */
#include "history/HistoryDeletion.h"

#include "history/HistoryStore.h"
#include "history/texts.h"
#include "platform/Failure.h"
#include "platform/SharedTexts.h"
#include "rules/Amount.h"
#include "rules/HistoryDate.h"
#include "settings/Backups.h"
#include "transfers/texts.h"

#include <QSet>

std::optional<int> HistoryDeletion::deleteFile(const QString& programFolder, QSqlDatabase& db, const Clock& clock,
                                               const QString& key, Questions& questions)
{
    HistoryStore store(db);
    if (!store.hasFile(key))
        throw Failure(TransferTexts::NoSuchFileNumbered.arg(key));
    if (!questions.confirm(Question::confirming(HistoryTexts::DeleteFileSure.arg(key), SharedTexts::warningTitle)))
        return std::nullopt;
    Backups(programFolder, clock).makeAutomatic();
    return store.deleteFile(key);
}

std::optional<int> HistoryDeletion::deleteRange(const QString& programFolder, QSqlDatabase& db, const Clock& clock,
                                                const QDate& from, const QDate& to, Questions& questions)
{
    HistoryStore store(db);
    QSet<QString> files;
    // A file can have several summaries, so the set counts each file once: three summaries of two
    // files are asked about as 2 files.
    for (const HistorySummary& summary : store.summaries(from, to))
        files.insert(summary.fileno);
    if (files.isEmpty())
        return 0;
    // The two dates are filled in by one call, then the number of files, then the total over the
    // range's summaries.
    const QString text = HistoryTexts::DeleteRangeSure.arg(HistoryDate::shortText(from), HistoryDate::shortText(to))
                             .arg(files.size())
                             .arg(formatAmount(store.rangeTotal(from, to)));
    if (!questions.confirm(Question::confirming(text, SharedTexts::warningTitle)))
        return std::nullopt;
    Backups(programFolder, clock).makeAutomatic();
    return store.deleteRange(from, to);
}
