/*
 * Stands between the clerk and a change of a current file, putting up to two questions first. run
 * reads the file's state from db, has mayChange ask, and calls write only when no question was
 * declined. The same questions object collects the overrides, so the answers given here are the
 * ones recorded for the audit.
 */
#include "transfers/WrittenFileChange.h"

#include "db/AuditTrail.h"
#include "platform/SharedTexts.h"
#include "rules/HistoryDate.h"
#include "transfers/texts.h"

namespace WrittenFileChange {

namespace {

Question writtenQuestion(const FileState& state)
{
    const QString day = HistoryDate::shortText(state.written);
    return {QStringLiteral("force"), TransferTexts::ChangeWrittenSure.arg(day), SharedTexts::questionTitle, true,
            TransferTexts::ChangeWrittenRefused.arg(day)};
}

// The clerk's own confirmation of a deletion; the batch command is its own.
std::optional<Question> confirmation(Change change)
{
    switch (change) {
    case Change::DeleteEntry:
        return Question::confirming(TransferTexts::DeleteEntrySure, SharedTexts::questionTitle);
    case Change::DeleteFile:
        return Question::confirming(TransferTexts::DeleteFileSure, SharedTexts::warningTitle);
    case Change::AddEntry:
    case Change::SetEntry:
        break;
    }
    return std::nullopt;
}

} // namespace

bool mayChange(const FileState& state, Change change, Questions& questions)
{
    // Declining here ends the matter before a deletion is even confirmed.
    if (state.isWritten() && !questions.confirm(writtenQuestion(state)))
        return false;
    const auto confirm = confirmation(change);
    return !confirm || questions.confirm(*confirm);
}

bool run(const QSqlDatabase& db, const QString& fileno, Change change, Questions& questions,
         const std::function<void()>& write)
{
    if (!mayChange(FileStateStore(db).of(FileSource::Current, fileno), change, questions))
        return false;
    // Named so that it lives until write has returned; a temporary would be destroyed before write
    // ran.
    const AuditOverrides overrides(db, questions.overrides());
    write();
    return true;
}

}
