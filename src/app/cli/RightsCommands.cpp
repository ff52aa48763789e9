/*
 * Manages who holds which duty for a company, and the release of transfer files. The handlers
 * share one order: take the arguments, call args.finish(), and only then open settings or the
 * database, so a wrong argument is refused before anything is touched. Errors leave as exceptions
 * that main turns into exit codes, so a handler that returns has succeeded. Only addRightsCommands
 * is visible outside; it hands the handlers to the command list.
 */
#include "app/cli/CliCommands.h"

#include "db/Connection.h"
#include "db/rightsTexts.h"
#include "settings/RightsSettings.h"
#include "transfers/FileReleaseStore.h"

namespace {

// A word that dutyOf doesn't know becomes a usage error quoting it, which main ends with exit code
// 2.
Duty dutyArgument(CliArgs& args)
{
    const QString name = args.positional(QStringLiteral("ROLE"));
    const std::optional<Duty> duty = CompanyRights::dutyOf(name);
    if (!duty)
        throw UsageError(RightsTexts::noSuchDuty.arg(name));
    return *duty;
}

int companyArgument(CliArgs& args)
{
    const QString text = args.positional(QStringLiteral("COMPANY"));
    bool ok = false;
    const int company = text.toInt(&ok);
    // toInt also accepts negative numbers, so the sign needs its own test. Zero passes, as company
    // numbers start there.
    if (!ok || company < 0)
        throw UsageError(QStringLiteral("COMPANY must be a company number: ") + text);
    return company;
}

int changeRight(CliContext& context, CliArgs& args, bool grant)
{
    const QString login = args.positional(QStringLiteral("USER"));
    const int company = companyArgument(args);
    const Duty duty = dutyArgument(args);
    args.finish();
    const RightsSettings rights(context.folder);
    if (grant)
        rights.grant(login, company, duty);
    else
        rights.revoke(login, company, duty);
    return 0;
}

int grantRight(CliContext& context, CliArgs& args)
{
    return changeRight(context, args, true);
}

int revokeRight(CliContext& context, CliArgs& args)
{
    return changeRight(context, args, false);
}

int rights(CliContext& context, CliArgs& args)
{
    args.finish();
    CliTable table = context.table(
        {QStringLiteral("company"), QStringLiteral("name"), QStringLiteral("user"), QStringLiteral("role")});
    for (const CompanyRightRow& row : RightsSettings(context.folder).all())
        table.row({row.company, row.companyName, row.login, CompanyRights::dutyName(row.duty)});
    table.finish();
    return 0;
}

int release(CliContext& context, CliArgs& args)
{
    const QString fileno = args.positional(QStringLiteral("FILENO"));
    args.finish();
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    FileReleaseStore store(connection.db(), clock);
    store.release(fileno);
    // The state is read back from the store after the release, so the output shows what is
    // recorded, not what was asked for.
    printValue(context, QStringLiteral("release"), store.stateText(fileno));
    return 0;
}

// Without an argument it tells the setting.
int releaseRequired(CliContext& context, CliArgs& args)
{
    const std::optional<QString> wanted = args.optionalPositional();
    args.finish();
    // The comparison is exact, so "ON" is refused. An absent argument passes and leaves the
    // setting alone.
    if (wanted && *wanted != u"on" && *wanted != u"off")
        throw UsageError(QStringLiteral("release-required takes on or off: ") + *wanted);
    Connection connection(context.strConn());
    FileReleaseStore store(connection.db());
    if (wanted)
        store.setRequired(*wanted == u"on");
    // Both forms end here with the setting as the store now has it: "release-required on" sets it,
    // then prints on.
    printValue(context, QStringLiteral("release-required"), store.required() ? QStringLiteral("on") : QStringLiteral("off"));
    return 0;
}

} // namespace

void addRightsCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("release"), QStringLiteral("release FILENO"), release}
             << CliCommand{QStringLiteral("release-required"), QStringLiteral("release-required [on|off]"),
                           releaseRequired}
             << CliCommand{QStringLiteral("grant"), QStringLiteral("grant USER COMPANY clerk|releaser"), grantRight}
             << CliCommand{QStringLiteral("revoke"), QStringLiteral("revoke USER COMPANY clerk|releaser"), revokeRight}
             << CliCommand{QStringLiteral("rights"), QStringLiteral("rights"), rights};
}
