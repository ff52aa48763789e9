/*
 * Takes a command's arguments apart and ties the command to its company and the standard streams.
 * The CliArgs readers share one list and remove what they return, so a command asks for its
 * options and flags first, then its positionals, and calls finish() last. Otherwise an option's
 * value could be taken for a positional.
 */
#include "app/cli/CliArgs.h"

#include "app/cli/cliTexts.h"
#include "db/ConnectionString.h"
#include "folder/CompanyRegistry.h"
#include "folder/CompanyStore.h"
#include "settings/texts.h"

#include <QFile>

CliArgs::CliArgs(QStringList args)
{
    // "--name=value" is "--name value"; after "--" everything is a positional.
    for (qsizetype i = 0; i < args.size(); ++i) {
        // "--company=2" becomes "--company" and "2". In "--=x" the sign stands at index 2, so the
        // argument stays whole. The "--" itself is kept as a marker for optionalPositional().
        const QString& arg = args.at(i);
        const qsizetype equals = arg.indexOf(u'=');
        if (arg == u"--") {
            m_args << args.mid(i);
            break;
        }
        if (arg.startsWith(QStringLiteral("--")) && equals > 2)
            m_args << arg.left(equals) << arg.mid(equals + 1);
        else
            m_args << arg;
    }
}

// Removes the first occurrence with its value; a repeated option stays in the list for options()
// to collect or finish() to refuse. A name at the very end has no value and is a usage error.
std::optional<QString> CliArgs::option(const QString& name)
{
    const int at = m_args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= m_args.size())
        throw UsageError(CliTexts::needsValue.arg(name));
    const QString value = m_args.at(at + 1);
    m_args.remove(at, 2);
    return value;
}

QStringList CliArgs::options(const QString& name)
{
    QStringList values;
    while (const auto value = option(name))
        values << *value;
    return values;
}

bool CliArgs::flag(const QString& name)
{
    return m_args.removeOne(name);
}

// Both flags are taken out before the verdict. Equal answers mean that both or neither were given.
bool CliArgs::firstOf(const QString& first, const QString& second)
{
    const bool isFirst = flag(first);
    if (isFirst == flag(second))
        throw UsageError(CliTexts::oneOf.arg(first, second));
    return isFirst;
}

QString CliArgs::requiredOption(const QString& name, const QString& what)
{
    if (auto value = option(name))
        return *value;
    throw UsageError(CliTexts::missingOption.arg(name, what));
}

// Takes the first argument that does not start with "--"; a single "-" therefore counts as a
// positional. The argument right after a "--" marker is taken whatever it looks like, and the
// marker goes with it.
std::optional<QString> CliArgs::optionalPositional()
{
    for (int i = 0; i < m_args.size(); ++i) {
        if (m_args.at(i) == u"--") {
            if (i + 1 >= m_args.size())
                return std::nullopt;
            m_args.removeAt(i);
            return m_args.takeAt(i);
        }
        if (!m_args.at(i).startsWith(QStringLiteral("--")))
            return m_args.takeAt(i);
    }
    return std::nullopt;
}

QString CliArgs::positional(const QString& what)
{
    if (auto value = optionalPositional())
        return *value;
    throw UsageError(CliTexts::missingArgument.arg(what));
}

QStringList CliArgs::remainingPositionals()
{
    QStringList values;
    while (auto value = optionalPositional())
        values << *value;
    return values;
}

void CliArgs::finish() const
{
    if (m_args.isEmpty())
        return;
    const QString& left = m_args.constFirst();
    // The standard stream's name also starts with a dash, but is reported as an unexpected
    // argument, not an unknown option.
    const bool isOption = left.startsWith(u'-') && left != CliTexts::standardOutput;
    throw UsageError((isOption ? CliTexts::unknownOption : CliTexts::unexpectedArgument).arg(left));
}

QString CliContext::databaseFileName() const
{
    return CompanyRegistry::databaseFileName(company);
}

QString CliContext::strConn() const
{
    return CompanyRegistry(folder).store().companyStrConn(company);
}

void CliContext::writeOut(const QByteArray& bytes) const
{
    // The bytes bypass out's buffer, so text still waiting there would otherwise come after them.
    out.flush();
    QFile stream;
    if (!stream.open(stdout, QIODevice::WriteOnly) || stream.write(bytes) != bytes.size() || !stream.flush())
        throw SystemFailure(CliTexts::outputFailed.arg(stream.errorString()));
}

QByteArray CliContext::readStandardInput()
{
    QFile stream;
    if (!stream.open(stdin, QIODevice::ReadOnly))
        throw SystemFailure(CliTexts::inputFailed.arg(stream.errorString()));
    const QByteArray bytes = stream.readAll();
    // readAll() returns what it got even when reading fails, so only error() tells a broken input
    // from a short one.
    if (stream.error() != QFileDevice::NoError)
        throw SystemFailure(CliTexts::inputFailed.arg(stream.errorString()));
    return bytes;
}

void printValue(const CliContext& context, const QString& name, const CliValue& value)
{
    CliTable table = context.table({name});
    table.row({value});
    table.finish();
}

void refuseIf(const std::optional<Refusal>& refusal)
{
    if (refusal && refusal->tooLong)
        throw UsageError(refusal->text);
    if (refusal)
        throw Failure(refusal->text);
}
