#include "app/cli/CliArgs.h"

#include "db/ConnectionString.h"
#include "folder/CompanyRegistry.h"
#include "settings/texts.h"

CliArgs::CliArgs(QStringList args)
{
    // "--name=value" is "--name value"; after "--" everything is a positional.
    for (qsizetype i = 0; i < args.size(); ++i) {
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

std::optional<QString> CliArgs::option(const QString& name)
{
    const int at = m_args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= m_args.size())
        throw UsageError(name + QStringLiteral(" needs a value"));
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

bool CliArgs::firstOf(const QString& first, const QString& second)
{
    const bool isFirst = flag(first);
    if (isFirst == flag(second))
        throw UsageError(QStringLiteral("give one of %1 and %2").arg(first, second));
    return isFirst;
}

QString CliArgs::requiredOption(const QString& name, const QString& what)
{
    if (auto value = option(name))
        return *value;
    throw UsageError(QStringLiteral("missing %1 %2").arg(name, what));
}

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
    throw UsageError(QStringLiteral("missing ") + what);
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
    if (!m_args.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument ") + m_args.constFirst());
}

QString CliContext::databaseFileName() const
{
    return CompanyRegistry::databaseFileName(company);
}

QString CliContext::strConn() const
{
    // As at start-up: a count of one or less is the first company alone.
    const std::optional<qint16> count = CompanyRegistry(folder).count();
    const int companies = std::max(1, int(count.value_or(1)));
    if (company >= companies)
        throw Failure(SettingsTexts::noSuchCompany.arg(company).arg(companies));
    return CompanyRegistry(folder).strConn(databaseFileName());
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
