/*
 * Sets up a program folder, checks account numbers and lists the registered companies. None of
 * these handlers opens a Connection: init works through ProgramFolder, companies through the
 * registry, and checkAccount on its arguments alone.
 */
#include "app/cli/CliCommands.h"
#include "app/cli/cliTexts.h"

#include "employees/AccountNumber.h"
#include "folder/CompanyRegistry.h"
#include "folder/ProgramFolder.h"
#include "platform/JoinPath.h"

namespace {

int init(CliContext& context, CliArgs& args)
{
    // Kept optional so that a name the user gave can be told from a missing one: the first is
    // refused for a folder already laid out, the second becomes the default name.
    const auto named = args.option(QStringLiteral("--name"));
    const QString server = args.option(QStringLiteral("--server")).value_or(QString());
    args.finish();
    // A name would be dropped without a word: the folder has its companies.
    if (named && ProgramFolder::isLaidOut(context.folder))
        throw Failure(CliTexts::nameForLaidOut.arg(shownPath(context.folder)));
    const QString name = named.value_or(ProgramFolder::defaultCompanyName());
    CliTable table = context.table({QStringLiteral("created")});
    for (const QString& created : ProgramFolder::init(context.folder, name, server))
        table.row({created});
    table.finish();
    return 0;
}

int checkAccount(CliContext& context, CliArgs& args)
{
    const QStringList numbers = args.remainingPositionals();
    args.finish();
    if (numbers.isEmpty())
        throw UsageError(CliTexts::missingArgument.arg(u"NUMBER"_qs));
    bool allAccepted = true;
    CliTable table = context.table({QStringLiteral("number"), QStringLiteral("result")});
    for (const QString& number : numbers) {
        const bool accepted = CheckAccountNumber(number);
        // A refused number doesn't end the loop: accepted, refused, accepted prints three rows and
        // exits with 1.
        allAccepted = allAccepted && accepted;
        table.row({number, accepted ? QStringLiteral("accepted") : QStringLiteral("refused")});
    }
    table.finish();
    return allAccepted ? 0 : 1;
}

int companies(CliContext& context, CliArgs& args)
{
    args.finish();
    const CompanyRegistry registry(context.folder);
    // No value means the count couldn't be read and is a failure; a count of zero is a valid
    // answer and prints a table without rows.
    const auto count = registry.count();
    if (!count)
        throw Failure(CliTexts::countUnreadable.arg(registry.path(), shownPath(context.folder)));
    CliTable table = context.table({QStringLiteral("index"), QStringLiteral("name")});
    // Indexes start at 0, so the first company is the one that "company 0" in the help example
    // addresses.
    for (int i = 0; i < *count; ++i)
        table.row({i, registry.companyValue(i, QStringLiteral("name"))});
    table.finish();
    return 0;
}

} // namespace

void addFoundationCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("init"), QStringLiteral("init [--name NAME] [--server SERVICE]"), init}
             << CliCommand{QStringLiteral("check-account"), QStringLiteral("check-account NUMBER..."), checkAccount}
             << CliCommand{QStringLiteral("companies"), QStringLiteral("companies"), companies};
}
