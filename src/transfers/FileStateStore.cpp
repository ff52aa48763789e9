/*
 * Translates between the file_state table and FileState: a row's stage word and ISO date become a
 * stage and a QDate, looked up by source word and file number. A file without a row counts as a
 * draft, so of() answers with a default FileState and all() leaves the file out. Writes go on to
 * FileStateWrites with the same source words.
 */
#include "transfers/FileStateStore.h"

#include "db/FileStateWrites.h"
#include "db/Sql.h"
#include "rules/HistoryDate.h"
#include "transfers/texts.h"

#include <QSqlQuery>

namespace {

QString sourceText(FileSource source)
{
    return source == FileSource::History ? QStringLiteral("history") : QStringLiteral("current");
}

// Any stage word but the two tested here stays Draft, the default, and a date that does not parse
// gives an invalid QDate, not an error.
FileState stateOf(const QString& stage, const QString& written)
{
    FileState state;
    state.written = QDate::fromString(written, Qt::ISODate);
    if (stage == u"written")
        state.stage = FileState::Stage::Written;
    else if (stage == u"modified")
        state.stage = FileState::Stage::Modified;
    return state;
}

} // namespace

QString FileState::text() const
{
    switch (stage) {
    case Stage::Written:
        return TransferTexts::StateWritten.arg(HistoryDate::shortText(written));
    case Stage::Modified:
        return TransferTexts::StateModified;
    // Draft leaves the switch for the return below it, so a value outside the enum would also read
    // as a draft.
    case Stage::Draft:
        break;
    }
    return TransferTexts::StateDraft;
}

QString FileState::key() const
{
    switch (stage) {
    case Stage::Written:
        return QStringLiteral("written");
    case Stage::Modified:
        return QStringLiteral("modified");
    case Stage::Draft:
        break;
    }
    return QStringLiteral("draft");
}

FileState FileStateStore::of(FileSource source, const QString& fileno) const
{
    QSqlQuery query = Sql::exec(
        m_db, QStringLiteral("SELECT fs_stage, fs_written FROM file_state WHERE fs_source = ? AND fs_fileno = ?"),
        {sourceText(source), fileno});
    return query.next() ? stateOf(query.value(0).toString(), query.value(1).toString()) : FileState{};
}

QHash<QString, FileState> FileStateStore::all(FileSource source) const
{
    QHash<QString, FileState> states;
    QSqlQuery query = Sql::exec(
        m_db, QStringLiteral("SELECT fs_fileno, fs_stage, fs_written FROM file_state WHERE fs_source = ?"),
        {sourceText(source)});
    while (query.next())
        states.insert(query.value(0).toString(), stateOf(query.value(1).toString(), query.value(2).toString()));
    return states;
}

void FileStateStore::markWritten(FileSource source, const QStringList& filenos, const QDate& day) const
{
    FileStateWrites::markWritten(m_db, sourceText(source), filenos, HistoryDate::isoText(day));
}

void FileStateStore::carryToHistory(const QString& fileno, const QString& historyNumber) const
{
    FileStateWrites::carryToHistory(m_db, fileno, historyNumber);
}
