/*
 * Takes a cut-off through its questions, the backup and the store, in that order. Whatever can end
 * the run without a change comes before the backup, so a declined question leaves no backup
 * behind. The questions object collects the answers on the way, and its overrides are read once
 * both questions have been put.
 */
#include "transfers/CutOff.h"

#include "db/AuditTrail.h"
#include "platform/SharedTexts.h"
#include "rules/HistoryDate.h"
#include "settings/Backups.h"
#include "transfers/FileEntryStore.h"
#include "transfers/FileStateStore.h"
#include "transfers/texts.h"

namespace CutOff {

namespace {

// The state's own question: none for a file whose bank file matches it.
std::optional<Question> stateQuestion(const FileState& state)
{
    using namespace TransferTexts;
    const QString flag = QStringLiteral("force");
    switch (state.stage) {
    case FileState::Stage::Draft:
        return Question{flag, CutOffDraftSure, SharedTexts::warningTitle, true, CutOffDraftRefused};
    case FileState::Stage::Modified: {
        const QString day = HistoryDate::shortText(state.written);
        return Question{flag, CutOffModifiedSure.arg(day), SharedTexts::warningTitle, true,
                        CutOffModifiedRefused.arg(day)};
    }
    case FileState::Stage::Written:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<CutOffResult> run(const QString& programFolder, QSqlDatabase& db, const Clock& clock,
                                const QString& fileno, Questions& questions,
                                const std::optional<QList<FileEntry>>& shown)
{
    // With entries given this lookup is skipped, and a file that has vanished is left to the
    // comparison in cutOff().
    if (!shown && !FileEntryStore(db).hasFile(fileno))
        return CutOffResult{};
    if (!questions.confirm(Question::confirming(TransferTexts::CutOffSure, SharedTexts::warningTitle)))
        return std::nullopt;
    if (const auto question = stateQuestion(FileStateStore(db).of(FileSource::Current, fileno));
        question && !questions.confirm(*question))
        return std::nullopt;
    Backups(programFolder, clock).makeAutomatic();
    // Needs a name: a temporary would be destroyed at the end of this line, before the cut-off
    // runs.
    const AuditOverrides overrides(db, questions.overrides());
    return TransferFileStore(db, clock).cutOff(fileno, shown);
}

}
