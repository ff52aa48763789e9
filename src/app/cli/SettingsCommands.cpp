/*
 * Shows, changes, adds and removes the companies of a program folder, and moves their data between
 * folder and server. Handlers take options before the positional N, call args.finish(), and then
 * work through CompanySettings or StoreMigration on context.folder. Company details go through
 * CompanySettings::check before they are written. These handlers open no database connection
 * themselves.
 */
#include "app/cli/CliCommands.h"
#include "app/cli/cliTexts.h"

#include "platform/ProfileFile.h"
#include "settings/CompanySettings.h"
#include "settings/StoreMigration.h"

// Values are given and printed in the registry's one-line form (\n for a
// line break, \\ for a backslash), so each key stays on one line.
namespace {

// Refuses only text that isn't a whole number. Whether the index names a company is left to the
// caller's next step, checkIndex or remove.
int companyIndex(CliArgs& args)
{
    bool ok = false;
    const QString text = args.positional(QStringLiteral("N"));
    const int index = text.toInt(&ok);
    if (!ok)
        throw UsageError(CliTexts::companyIndex.arg(u"N"_qs, text));
    return index;
}

// An absent option stays nullopt and doesn't become empty text. setCompany relies on this to tell
// a field it must keep from one it must overwrite.
std::optional<QString> given(CliArgs& args, const QString& option)
{
    if (const auto value = args.option(option))
        return ProfileFile::unescape(*value);
    return std::nullopt;
}

int company(CliContext& context, CliArgs& args)
{
    const int index = companyIndex(args);
    args.finish();
    const CompanySettings settings(context.folder);
    settings.checkIndex(index);
    const CompanyDetails details = settings.details(index);
    // The order of this list is the order of the printed rows.
    const QList<std::pair<const char*, QString>> lines{
        {"name", details.name}, {"addr", details.addr}, {"tel", details.tel}, {"memo", details.memo}};
    CliTable table = context.table({QStringLiteral("key"), QStringLiteral("value")});
    for (const auto& [key, value] : lines)
        table.row({QString::fromLatin1(key), ProfileFile::escape(value)});
    table.finish();
    return 0;
}

int setCompany(CliContext& context, CliArgs& args)
{
    // Options first: a value could otherwise be taken for N.
    const auto name = given(args, QStringLiteral("--name"));
    const auto addr = given(args, QStringLiteral("--addr"));
    const auto tel = given(args, QStringLiteral("--tel"));
    const auto memo = given(args, QStringLiteral("--memo"));
    const int index = companyIndex(args);
    args.finish();
    CompanySettings settings(context.folder);
    settings.checkIndex(index);
    // Merges the options over the stored record, because setDetails takes a whole one. With only
    // --tel given, name, addr and memo are written back as they were read.
    const CompanyDetails stored = settings.details(index);
    const CompanyDetails details{name.value_or(stored.name), addr.value_or(stored.addr), tel.value_or(stored.tel),
                                 memo.value_or(stored.memo)};
    // The merged record is checked, not just the new values, so a stored field that breaks a rule
    // also refuses a change to another field.
    if (const auto refusal = CompanySettings::check(details)) {
        context.err << refusal->text << '\n';
        // The same exit code that main gives a Failure, but nothing is thrown, so main writes no
        // entry to the run log.
        return 1;
    }
    settings.setDetails(index, details);
    return 0;
}

int addCompany(CliContext& context, CliArgs& args)
{
    CompanyDetails details;
    // Without --name the check below is run on an empty name; the other fields keep their
    // defaults.
    details.name = given(args, QStringLiteral("--name")).value_or(QString());
    args.finish();
    if (const auto refusal = CompanySettings::check(details)) {
        context.err << refusal->text << '\n';
        return 1;
    }
    // Prints the index that add returned, so a script can pass it on to set-company as N.
    printValue(context, QStringLiteral("index"), CompanySettings(context.folder).add(details));
    return 0;
}

int removeCompany(CliContext& context, CliArgs& args)
{
    const int index = companyIndex(args);
    args.finish();
    CompanySettings(context.folder).remove(index);
    return 0;
}

// What was copied and verified, one line per table of each company.
int migrate(CliContext& context, CliArgs& args)
{
    const auto server = args.option(QStringLiteral("--to-server"));
    const bool toFolder = args.flag(QStringLiteral("--to-folder"));
    args.finish();
    // True when both options are given (true == true) or neither is (false == false); exactly one
    // must be present.
    if (server.has_value() == toFolder)
        throw UsageError(CliTexts::oneOf.arg(u"--to-server SERVICE"_qs, u"--to-folder"_qs));
    const StoreMigration migration(context.folder);
    // After the test above, no server means that --to-folder was given.
    const QList<MovedCompany> moved = server ? migration.toServer(*server) : migration.toFolder();
    CliTable table = context.table({QStringLiteral("company"), QStringLiteral("name"), QStringLiteral("table"),
                                    QStringLiteral("rows"), QStringLiteral("totals")});
    for (const MovedCompany& company : moved) {
        for (const CopiedTable& copied : company.tables) {
            QStringList totals;
            // Builds one cell such as "a=10 b=20" from the column totals, so a table stays on one
            // row however many totals it has.
            for (const ColumnTotal& total : copied.totals)
                totals << total.column + u'=' + QString::number(total.total);
            table.row({company.index, company.name, copied.name, copied.rows, totals.join(u' ')});
        }
    }
    table.finish();
    return 0;
}

} // namespace

void addSettingsCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("company"), QStringLiteral("company N"), company}
             << CliCommand{QStringLiteral("set-company"),
                           QStringLiteral("set-company N [--name NAME] [--addr ADDR] [--tel TEL] [--memo MEMO]"),
                           setCompany}
             << CliCommand{QStringLiteral("add-company"), QStringLiteral("add-company [--name NAME]"), addCompany}
             << CliCommand{QStringLiteral("remove-company"), QStringLiteral("remove-company N"), removeCompany}
             << CliCommand{QStringLiteral("migrate"), QStringLiteral("migrate --to-server SERVICE | migrate --to-folder"),
                           migrate};
}
