#include "app/cli/CliCommands.h"

#include "db/Connection.h"
#include "output/DataReport1.h"
#include "output/RegisterFormat.h"
#include "output/RegisterStore.h"
#include "output/registerTexts.h"
#include "shell/OutputTarget.h"

#include <QFileInfo>

namespace {

int printRegister(CliContext& context, CliArgs& args)
{
    const bool current = args.firstOf(QStringLiteral("--current"), QStringLiteral("--history"));
    const QString pdf = args.requiredOption(QStringLiteral("--pdf"), QStringLiteral("OUT"));
    const bool overwrite = args.flag(QStringLiteral("--overwrite"));
    const QString key = args.positional(QStringLiteral("KEY"));
    args.finish();
    OutputTarget::check(pdf, context.folder);
    if (QFileInfo::exists(pdf) && !overwrite)
        throw Failure(RegisterTexts::pdfExists.arg(pdf));

    Connection connection(context.strConn());
    const RegisterStore store(connection.db());
    const RegisterData data = current ? store.currentFile(key) : store.historyFile(key);
    const int pages = DataReport1(data, context.today).writePdf(pdf);
    context.out << "lines\t" << data.rows.size() << '\n'
                << "persons\t" << data.headCount << '\n'
                << "total\t" << RegisterFormat::sum(data.total()) << '\n'
                << "pages\t" << pages << '\n';
    return 0;
}

} // namespace

void addRegisterCommands(CliCommandList& commands)
{
    commands << CliCommand{QStringLiteral("register"),
                           QStringLiteral("register (--current|--history) KEY --pdf OUT [--overwrite]"), printRegister};
}
