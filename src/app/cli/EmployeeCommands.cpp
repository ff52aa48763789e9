/*
 * Lists, adds, exports, imports and checks employees. Import and check share listFormat() and
 * listOf(), so both read the same file in the same way, and both judge accounts through
 * ListAccountCheck. They differ in the outcome: bad accounts found after an import give a warning
 * on the error stream, while the check prints them as rows and ends with code 1. checkList opens
 * no database, since it looks at the list alone.
 */
#include "app/cli/CliCommands.h"
#include "app/cli/CliQuestions.h"
#include "app/cli/cliTexts.h"

#include "db/Connection.h"
#include "employees/EmployeeImport.h"
#include "employees/EmployeeListFile.h"
#include "employees/EmployeeStore.h"
#include "employees/ListAccountCheck.h"
#include "platform/FieldLimits.h"

namespace {

int employees(CliContext& context, CliArgs& args)
{
    args.finish();
    Connection connection(context.strConn());
    CliTable table = context.table({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("acno")});
    // Rows are printed from inside the callback, one employee at a time, so no list is collected
    // here. The lambda holds table by reference and must not outlive this call.
    EmployeeStore(connection.db()).forEachEmployee([&table](const Employee& e) { table.row({e.id, e.name, e.acno}); });
    table.finish();
    return 0;
}

int addEmployee(CliContext& context, CliArgs& args)
{
    const QString id = args.positional(QStringLiteral("ID"));
    const QString name = args.positional(QStringLiteral("NAME"));
    const QString acno = args.positional(QStringLiteral("ACNO"));
    args.finish();
    Connection connection(context.strConn());
    // The result of add() goes straight to refuseIf(), so the success code below is reached only
    // when that returns.
    refuseIf(EmployeeStore(connection.db()).add(id, name, acno));
    return 0;
}

int exportEmployees(CliContext& context, CliArgs& args)
{
    const QString folder = args.positional(QStringLiteral("DIR"));
    args.finish();
    Connection connection(context.strConn());
    // With "-" the list is written without a table, so a pipe receives nothing but the list; the
    // file name is printed only when a folder was given.
    if (CliContext::isStandardStream(folder)) {
        context.writeOut(EmployeeListFile::format(EmployeeStore(connection.db()).inTableOrder()));
        return 0;
    }
    printValue(context, QStringLiteral("file"),
               EmployeeListFile::exportTo(EmployeeStore(connection.db()), folder, context.folder));
    return 0;
}

// The list of a file, or of the standard input for "-".
QList<ListedEmployee> listOf(const QString& file, ListFormat format)
{
    if (CliContext::isStandardStream(file))
        return EmployeeListFile::parse(CliContext::readStandardInput(), format);
    return EmployeeListFile::read(file, format);
}

// Without --format the name is auto. A name that formatNamed() doesn't know is a usage error
// quoting it, never a silent fallback to auto.
ListFormat listFormat(CliArgs& args)
{
    const QString name = args.option(QStringLiteral("--format")).value_or(QStringLiteral("auto"));
    if (const auto format = EmployeeListFile::formatNamed(name))
        return *format;
    throw UsageError(CliTexts::badFormat.arg(name));
}

int importEmployees(CliContext& context, CliArgs& args)
{
    const ListFormat format = listFormat(args);
    const QString file = args.positional(QStringLiteral("FILE"));
    FlagAnswers answers = flagAnswers(args, {QStringLiteral("force")});
    args.finish();
    Connection connection(context.strConn());
    const FixedClock clock = context.clock();
    // The whole list is read before replaceList() is called, so a failure while reading leaves the
    // employees as they were.
    const QList<ListedEmployee> imported = listOf(file, format);
    // The answers object given to replaceList() is the one passed to refuseDeclined(), so a new
    // question in the import needs its flag named in the flagAnswers() call above.
    if (!EmployeeImport::replaceList(context.folder, connection.db(), clock, imported, answers))
        refuseDeclined(answers);
    printValue(context, QStringLiteral("imported"), imported.size());
    // The window's warning after an import: whom the bank would refuse.
    const QString warning = ListAccountCheck::warning(ListAccountCheck::failures(imported));
    // The import is already done here, so the warning goes to the error stream and leaves both the
    // printed count and the exit code 0 untouched.
    if (!warning.isEmpty())
        context.err << warning << '\n';
    return 0;
}

int checkList(CliContext& context, CliArgs& args)
{
    const ListFormat format = listFormat(args);
    const QString file = args.positional(QStringLiteral("FILE"));
    args.finish();
    const QList<AccountFailure> failures = ListAccountCheck::failures(listOf(file, format));
    CliTable table = context.table(
        {QStringLiteral("line"), QStringLiteral("id"), QStringLiteral("acno"), QStringLiteral("reason")});
    for (const AccountFailure& failure : failures) {
        const ListedEmployee& listed = failure.listed;
        table.row({listed.line, listed.employee.id, listed.employee.acno, failure.reason});
    }
    table.finish();
    // The table is finished even when it has no rows, so a list without failures still gives a
    // complete answer, with code 0.
    return failures.isEmpty() ? 0 : 1;
}

} // namespace

void addEmployeeCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("employees"), QStringLiteral("employees"), employees}
             << CliCommand{QStringLiteral("add-employee"), QStringLiteral("add-employee ID NAME ACNO"), addEmployee}
             << CliCommand{QStringLiteral("export-employees"), QStringLiteral("export-employees DIR"),
                           exportEmployees}
             << CliCommand{QStringLiteral("import-employees"), QStringLiteral("import-employees [--format auto|big5|utf8|csv] [--force] FILE"),
                           importEmployees}
             << CliCommand{QStringLiteral("check-list"), QStringLiteral("check-list [--format auto|big5|utf8|csv] FILE"), checkList};
}
