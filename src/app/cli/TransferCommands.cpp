/*
 * Lists, creates, copies, edits, deletes and closes transfer files and their entries, and deletes
 * employees. Handlers parse their arguments up to args.finish() before they open a Connection, and
 * reach the data through stores built on connection.db(). Edits to an existing file go through
 * changeFile, which hands the actual write as a closure to WrittenFileChange so that its questions
 * can stop it. As nobody is at hand to answer, --force supplies the answer beforehand through
 * FlagAnswers. Refusals leave as exceptions, and results are printed only after the work has
 * succeeded.
 */
#include "app/cli/CliCommands.h"

#include "app/cli/CliQuestions.h"
#include "app/cli/FileKeys.h"
#include "db/Connection.h"
#include "rules/Amount.h"
#include "rules/HistoryDate.h"
#include "transfers/CutOff.h"
#include "transfers/EmployeeDeletion.h"
#include "transfers/FileEntryStore.h"
#include "transfers/FileReleaseStore.h"
#include "transfers/FileStateStore.h"
#include "transfers/TransferFileStore.h"
#include "transfers/WrittenFileChange.h"
#include "transfers/texts.h"

namespace {

// Relies on amountRefusal turning down every text that parseAmount can't read, since the parsed
// value is dereferenced without a test. The two must be changed together.
qint64 amountOf(const QString& text)
{
    if (const auto refusal = amountRefusal(text))
        throw Failure(*refusal);
    return *parseAmount(text);
}

using Change = WrittenFileChange::Change;

// The change through its use case; refused when a question was not answered.
void changeFile(const QSqlDatabase& db, const QString& fileno, Change change, Questions& answers,
                const std::function<void()>& write)
{
    // The write is passed in and not called here, so that run decides whether it happens. Callers
    // may use what their closure filled in once this returns, because a declined question ends in
    // refuseDeclined.
    if (!WrittenFileChange::run(db, fileno, change, answers, write))
        refuseDeclined(answers);
}

// The state's word and the day its bank file was last written, if ever.
QList<CliValue> stateColumns(const FileState& state)
{
    // Yields two cells in every case, with an empty value for a file that was never written, so
    // the columns after them don't shift.
    return {state.key(), state.written.isValid() ? CliValue(cliDate(state.written)) : CliValue()};
}

// The release column, where the company requires releases.
struct ReleaseColumn {
    // Asks once whether releases are required and keeps the answer in shown, so that captions()
    // and of() agree for the whole table: both give one item or both give none.
    explicit ReleaseColumn(const QSqlDatabase& db) : store(db), shown(store.required())
    {
        // The releases are loaded in one go, so of() needs no query per row; where the column
        // isn't shown they are not read at all.
        if (shown)
            releases = store.all();
    }
    QStringList captions() const { return shown ? QStringList{QStringLiteral("release")} : QStringList(); }
    QList<CliValue> of(const QString& fileno) const
    {
        if (!shown)
            return {};
        // A file without a record is passed on as nullopt, and textOf chooses the word for it, so
        // the cell is still there.
        const auto release = releases.constFind(fileno);
        return {FileReleaseStore::textOf(release == releases.cend() ? std::nullopt : std::optional(*release))};
    }

    // Must stay declared before shown: members are initialised in declaration order, and shown is
    // set by calling store.required().
    FileReleaseStore store;
    bool shown;
    QHash<QString, FileRelease> releases;
};

int files(CliContext& context, CliArgs& args)
{
    args.finish();
    Connection connection(context.strConn());
    // The states are fetched together and looked up by fileno for each row, which saves a query
    // per file.
    const QHash<QString, FileState> states = FileStateStore(connection.db()).all(FileSource::Current);
    const ReleaseColumn release(connection.db());
    // The captions and the cells of each row are put together in the same order, with the optional
    // release column last in both. A column added to one must be added to the other at the same
    // place.
    CliTable table = context.table(QStringList{QStringLiteral("fileno"), QStringLiteral("description"),
                                               QStringLiteral("state"), QStringLiteral("written")}
                                   + release.captions());
    // A fileno missing from states yields a default FileState from value(), so such a file is
    // still listed.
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
    // The source must match the list walked below: states of history files for historyFiles().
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
    // The texts are checked before the connection is opened, so a refused description never
    // reaches the database.
    refuseIf(TransferFileStore::checkDescription(description, memo));
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    printValue(context, QStringLiteral("fileno"), TransferFileStore(connection.db(), clock).createFile(description, memo));
    return 0;
}

int copyFile(CliContext& context, CliArgs& args)
{
    // The flag decides whether KEY is looked up among the history files or the current ones.
    const FileSource source = args.flag(QStringLiteral("--history")) ? FileSource::History : FileSource::Current;
    const QString description = args.requiredOption(QStringLiteral("--desc"), QStringLiteral("D"));
    const auto memo = args.option(QStringLiteral("--memo"));
    const QString key = args.positional(QStringLiteral("KEY"));
    args.finish();
    // With --memo, description and memo are checked together; without it only the description is,
    // by the rule for copies, and copyFile then gets an empty memo.
    refuseIf(memo ? TransferFileStore::checkDescription(description, *memo)
                  : TransferFileStore::checkCopyDescription(description));
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    const auto fileno =
        TransferFileStore(connection.db(), clock).copyFile(source, key, description, memo.value_or(QString()));
    // An empty result has no reason of its own, so the general text for a failed copy is used.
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
    // Checked first so that an unknown FILENO is refused and doesn't print as an empty table with
    // a total.
    FileKeys::requireExisting(connection.db(), FileKeys::Kind::Current, {fileno});
    const FileEntryStore store(connection.db());
    CliTable table = context.table({QStringLiteral("seqno"), QStringLiteral("id"), QStringLiteral("name"),
                                    QStringLiteral("acno"), QStringLiteral("amount"), QStringLiteral("memo")},
                                   true);
    // Rows are added to the table as the store hands over each entry, with no list of entries
    // built here.
    store.forEachEntry(fileno, [&table](const FileEntry& entry) {
        table.row({entry.seqno, entry.id, entry.name, entry.acno,
                   entry.amount, entry.memo});
    });
    // The total comes from the store and is not summed from the rows above.
    table.figure(QStringLiteral("total"), store.total(fileno));
    table.finish();
    return 0;
}

int addEntry(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    EntryDraft draft;
    draft.id = args.positional(QStringLiteral("ID"));
    // The amount stays text in the draft; store.check below judges it, unlike setEntry, which
    // parses it through amountOf.
    draft.amount = args.positional(QStringLiteral("AMOUNT"));
    draft.memo = args.positional(QStringLiteral("MEMO"));
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("force")});
    args.finish();
    Connection connection(context.strConn());
    FileEntryStore store(connection.db());
    // The draft is checked before changeFile, so a bad entry is refused before any question about
    // the file comes up.
    refuseIf(store.check(draft));
    QString seqno;
    // The closure fills seqno by reference while the change runs; it is printed below only if
    // changeFile returned.
    changeFile(connection.db(), fileno, Change::AddEntry, answers, [&] { seqno = store.addToFile(fileno, draft); });
    printValue(context, QStringLiteral("seqno"), seqno);
    return 0;
}

int setEntry(CliContext& context, CliArgs& args)
{
    const auto amountText = args.option(QStringLiteral("--amount"));
    const auto memo = args.option(QStringLiteral("--memo"));
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    const QString seqno = args.positional(QStringLiteral("SEQNO"));
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("force")});
    args.finish();
    // At least one of the two is needed. This is a Failure, not a UsageError, so the exit code is
    // 1 and no usage line is printed.
    if (!amountText && !memo)
        throw Failure(TransferTexts::NothingToSet);
    // nullopt means that no amount was given, which is different from an amount of 0. The memo is
    // passed on in the same optional form.
    const std::optional<qint64> amount = amountText ? std::optional(amountOf(*amountText)) : std::nullopt;
    Connection connection(context.strConn());
    FileEntryStore store(connection.db());
    changeFile(connection.db(), fileno, Change::SetEntry, answers,
               [&] { store.setEntry(fileno, seqno, amount, memo); });
    return 0;
}

int deleteEntry(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    const QString seqno = args.positional(QStringLiteral("SEQNO"));
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("force")});
    args.finish();
    Connection connection(context.strConn());
    bool removed = false;
    changeFile(connection.db(), fileno, Change::DeleteEntry, answers,
               [&] { removed = FileEntryStore(connection.db()).remove(fileno, seqno); });
    // The change ran but the store found no such entry. The test stands after changeFile because
    // removed is set only inside the closure.
    if (!removed)
        throw Failure(TransferTexts::NothingToDelete);
    return 0;
}

int deleteFile(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("force")});
    args.finish();
    Connection connection(context.strConn());
    int removed = 0;
    changeFile(connection.db(), fileno, Change::DeleteFile, answers,
               [&] { removed = TransferFileStore(connection.db(), Clock::system()).deleteFile(fileno); });
    // A count of 0 means that there was nothing to delete under this FILENO, which is reported as
    // a refusal and not as success.
    if (removed == 0)
        throw Failure(TransferTexts::NothingToDelete);
    return 0;
}

int deleteEmployee(CliContext& context, CliArgs& args)
{
    const QString id = args.positional(QStringLiteral("ID"));
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("force")});
    args.finish();
    Connection connection(context.strConn());
    // Three outcomes: nullopt when a question was declined, false when nothing was deleted, true
    // when the employee was removed. The optional has to be tested before its value is read.
    const std::optional<bool> removed = EmployeeDeletion::removeOne(connection.db(), id, answers);
    if (!removed)
        refuseDeclined(answers);
    if (!*removed)
        throw Failure(TransferTexts::NothingToDelete);
    return 0;
}

int deleteEmployees(CliContext& context, CliArgs& args)
{
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("force")});
    args.finish();
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    // A false result means that the questions were declined. Unlike deleteEmployee, there is no
    // separate outcome for having nothing to delete.
    if (!EmployeeDeletion::removeAll(context.folder, connection.db(), clock, answers))
        refuseDeclined(answers);
    return 0;
}

int cutOff(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("force")});
    args.finish();
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    const std::optional<CutOffResult> cutOff = CutOff::run(context.folder, connection.db(), clock, fileno, answers);
    if (!cutOff)
        refuseDeclined(answers);
    const CutOffResult& result = *cutOff;
    // A missing file comes back as an outcome, not as an empty result, so it must be told apart
    // before the history number is printed; otherwise it would print "-" like a file with nothing
    // paid.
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
    // The first string is the word main matches, and the second is the usage shown in help and
    // after a usage error, so it has to follow the options its handler takes.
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
             << CliCommand{QStringLiteral("delete-employee"), QStringLiteral("delete-employee ID [--force]"), deleteEmployee}
             << CliCommand{QStringLiteral("delete-employees"), QStringLiteral("delete-employees [--force]"), deleteEmployees}
             << CliCommand{QStringLiteral("cut-off"), QStringLiteral("cut-off FILENO [--force]"), cutOff};
}
