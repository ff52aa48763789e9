#include "app/cli/CliCommands.h"

#include "app/cli/FileKeys.h"
#include "db/Connection.h"
#include "rules/Amount.h"
#include "rules/HistoryDate.h"
#include "transfers/EmployeeDeletionStore.h"
#include "transfers/FileEntryStore.h"
#include "transfers/FileReleaseStore.h"
#include "transfers/FileStateStore.h"
#include "transfers/TransferFileStore.h"
#include "transfers/texts.h"

namespace {

qint64 amountOf(const QString& text)
{
    if (const auto refusal = amountRefusal(text))
        throw Failure(*refusal);
    return *parseAmount(text);
}

// A file whose bank file is written is changed only when the caller says so.
void refuseWrittenUnlessForced(const QSqlDatabase& db, const QString& fileno, bool force)
{
    const FileState state = FileStateStore(db).of(FileSource::Current, fileno);
    if (state.isWritten() && !force)
        throw Failure(TransferTexts::ChangeWrittenRefused.arg(HistoryDate::shortText(state.written)));
}

// The state's word and the day its bank file was last written, if ever.
QList<CliValue> stateColumns(const FileState& state)
{
    return {state.key(), state.written.isValid() ? CliValue(cliDate(state.written)) : CliValue()};
}

// The release column, where the company requires releases.
struct ReleaseColumn {
    explicit ReleaseColumn(const QSqlDatabase& db) : store(db), shown(store.required())
    {
        if (shown)
            releases = store.all();
    }
    QStringList captions() const { return shown ? QStringList{QStringLiteral("release")} : QStringList(); }
    QList<CliValue> of(const QString& fileno) const
    {
        if (!shown)
            return {};
        const auto release = releases.constFind(fileno);
        return {FileReleaseStore::textOf(release == releases.cend() ? std::nullopt : std::optional(*release))};
    }

    FileReleaseStore store;
    bool shown;
    QHash<QString, FileRelease> releases;
};

int files(CliContext& context, CliArgs& args)
{
    args.finish();
    Connection connection(context.strConn());
    const QHash<QString, FileState> states = FileStateStore(connection.db()).all(FileSource::Current);
    const ReleaseColumn release(connection.db());
    CliTable table = context.table(QStringList{QStringLiteral("fileno"), QStringLiteral("description"),
                                               QStringLiteral("state"), QStringLiteral("written")}
                                   + release.captions());
    for (const TransferFileItem& file : TransferFileStore(connection.db(), Clock::system()).currentFiles())
        table.row(QList<CliValue>{file.fileno, file.description} + stateColumns(states.value(file.fileno))
                  + release.of(file.fileno));
    table.finish();
    return 0;
}

int historyFiles(CliContext& context, CliArgs& args)
{
    args.finish();
    Connection connection(context.strConn());
    const QHash<QString, FileState> states = FileStateStore(connection.db()).all(FileSource::History);
    const ReleaseColumn release(connection.db());
    CliTable table = context.table(QStringList{QStringLiteral("fileno"), QStringLiteral("date"),
                                               QStringLiteral("description"), QStringLiteral("state"),
                                               QStringLiteral("written")}
                                   + release.captions());
    for (const TransferFileItem& file : TransferFileStore(connection.db(), Clock::system()).historyFiles()) {
        table.row(QList<CliValue>{file.fileno, cliDate(file.date), file.description}
                  + stateColumns(states.value(file.fileno)) + release.of(file.fileno));
    }
    table.finish();
    return 0;
}

int newFile(CliContext& context, CliArgs& args)
{
    const QString description = args.positional(QStringLiteral("DESC"));
    const QString memo = args.positional(QStringLiteral("MEMO"));
    args.finish();
    refuseIf(TransferFileStore::checkDescription(description, memo));
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    printValue(context, QStringLiteral("fileno"), TransferFileStore(connection.db(), clock).createFile(description, memo));
    return 0;
}

int copyFile(CliContext& context, CliArgs& args)
{
    const FileSource source = args.flag(QStringLiteral("--history")) ? FileSource::History : FileSource::Current;
    const QString description = args.requiredOption(QStringLiteral("--desc"), QStringLiteral("D"));
    const auto memo = args.option(QStringLiteral("--memo"));
    const QString key = args.positional(QStringLiteral("KEY"));
    args.finish();
    refuseIf(memo ? TransferFileStore::checkDescription(description, *memo)
                  : TransferFileStore::checkCopyDescription(description));
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    const auto fileno =
        TransferFileStore(connection.db(), clock).copyFile(source, key, description, memo.value_or(QString()));
    if (!fileno)
        throw Failure(TransferTexts::CopyFailed);
    printValue(context, QStringLiteral("fileno"), *fileno);
    return 0;
}

int entries(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    args.finish();
    Connection connection(context.strConn());
    FileKeys::requireExisting(connection.db(), FileKeys::Kind::Current, {fileno});
    const FileEntryStore store(connection.db());
    CliTable table = context.table({QStringLiteral("seqno"), QStringLiteral("id"), QStringLiteral("name"),
                                    QStringLiteral("acno"), QStringLiteral("amount"), QStringLiteral("memo")},
                                   true);
    store.forEachEntry(fileno, [&table](const FileEntry& entry) {
        table.row({entry.seqno, entry.id, entry.name, entry.acno,
                   entry.amount, entry.memo});
    });
    table.figure(QStringLiteral("total"), store.total(fileno));
    table.finish();
    return 0;
}

int addEntry(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    EntryDraft draft;
    draft.id = args.positional(QStringLiteral("ID"));
    draft.amount = args.positional(QStringLiteral("AMOUNT"));
    draft.memo = args.positional(QStringLiteral("MEMO"));
    const bool force = args.flag(QStringLiteral("--force"));
    args.finish();
    Connection connection(context.strConn());
    FileEntryStore store(connection.db());
    refuseIf(store.check(draft));
    refuseWrittenUnlessForced(connection.db(), fileno, force);
    printValue(context, QStringLiteral("seqno"), store.addToFile(fileno, draft));
    return 0;
}

int setEntry(CliContext& context, CliArgs& args)
{
    const auto amountText = args.option(QStringLiteral("--amount"));
    const auto memo = args.option(QStringLiteral("--memo"));
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    const QString seqno = args.positional(QStringLiteral("SEQNO"));
    const bool force = args.flag(QStringLiteral("--force"));
    args.finish();
    if (!amountText && !memo)
        throw Failure(TransferTexts::NothingToSet);
    const std::optional<qint64> amount = amountText ? std::optional(amountOf(*amountText)) : std::nullopt;
    Connection connection(context.strConn());
    FileEntryStore store(connection.db());
    refuseWrittenUnlessForced(connection.db(), fileno, force);
    store.setEntry(fileno, seqno, amount, memo);
    return 0;
}

int deleteEntry(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    const QString seqno = args.positional(QStringLiteral("SEQNO"));
    const bool force = args.flag(QStringLiteral("--force"));
    args.finish();
    Connection connection(context.strConn());
    refuseWrittenUnlessForced(connection.db(), fileno, force);
    if (!FileEntryStore(connection.db()).remove(fileno, seqno))
        throw Failure(TransferTexts::NothingToDelete);
    return 0;
}

int deleteFile(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    const bool force = args.flag(QStringLiteral("--force"));
    args.finish();
    Connection connection(context.strConn());
    refuseWrittenUnlessForced(connection.db(), fileno, force);
    if (TransferFileStore(connection.db(), Clock::system()).deleteFile(fileno) == 0)
        throw Failure(TransferTexts::NothingToDelete);
    return 0;
}

int deleteEmployee(CliContext& context, CliArgs& args)
{
    const QString id = args.positional(QStringLiteral("ID"));
    args.finish();
    Connection connection(context.strConn());
    if (!EmployeeDeletionStore(connection.db()).removeOne(id))
        throw Failure(TransferTexts::NothingToDelete);
    return 0;
}

int deleteEmployees(CliContext& context, CliArgs& args)
{
    args.finish();
    Connection connection(context.strConn());
    EmployeeDeletionStore(connection.db()).removeAll();
    return 0;
}

int cutOff(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    args.finish();
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    const CutOffResult result = TransferFileStore(connection.db(), clock).cutOff(fileno);
    if (result.outcome == CutOffResult::Outcome::NoSuchFile)
        throw Failure(TransferTexts::NoSuchFile);
    // "-": nothing was paid, the file is gone and history is as it was.
    printValue(context, QStringLiteral("history"),
               result.outcome == CutOffResult::Outcome::Closed ? result.historyNumber : QStringLiteral("-"));
    return 0;
}

} // namespace

void addTransferCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("files"), QStringLiteral("files"), files}
             << CliCommand{QStringLiteral("history-files"), QStringLiteral("history-files"), historyFiles}
             << CliCommand{QStringLiteral("new-file"), QStringLiteral("new-file DESC MEMO"), newFile}
             << CliCommand{QStringLiteral("copy-file"),
                           QStringLiteral("copy-file KEY [--history] --desc D [--memo M]"), copyFile}
             << CliCommand{QStringLiteral("entries"), QStringLiteral("entries FILENO"), entries}
             << CliCommand{QStringLiteral("add-entry"), QStringLiteral("add-entry FILENO ID AMOUNT MEMO [--force]"), addEntry}
             << CliCommand{QStringLiteral("set-entry"),
                           QStringLiteral("set-entry FILENO SEQNO [--amount A] [--memo M] [--force]"), setEntry}
             << CliCommand{QStringLiteral("delete-entry"), QStringLiteral("delete-entry FILENO SEQNO [--force]"), deleteEntry}
             << CliCommand{QStringLiteral("delete-file"), QStringLiteral("delete-file FILENO [--force]"), deleteFile}
             << CliCommand{QStringLiteral("delete-employee"), QStringLiteral("delete-employee ID"), deleteEmployee}
             << CliCommand{QStringLiteral("delete-employees"), QStringLiteral("delete-employees"), deleteEmployees}
             << CliCommand{QStringLiteral("cut-off"), QStringLiteral("cut-off FILENO"), cutOff};
}
