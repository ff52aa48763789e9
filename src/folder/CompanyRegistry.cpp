#include "folder/CompanyRegistry.h"

#include "db/CompanyRights.h"
#include "db/rightsTexts.h"
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/TransactionGuard.h"
#include "folder/CompanyList.h"
#include "folder/texts.h"
#include "platform/Failure.h"
#include "platform/JoinPath.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtMath>

namespace {

// Runs work on the list of the office's server, which must have been set up.
template <typename Work>
auto onList(const QString& server, Work work)
{
    Connection office(ConnectionString::forServer(server));
    CompanyList list(office.db());
    if (!list.exists())
        throw Failure(FolderTexts::noCompanyList.arg(server));
    return work(list, office.db());
}

} // namespace

CompanyRegistry::CompanyRegistry(const QString& programFolder)
    : m_file(joinPath(programFolder, fileName()))
{
}

QString CompanyRegistry::fileName()
{
    return QStringLiteral("ravarivo.ini");
}

QString CompanyRegistry::sectionOf(int index)
{
    return QStringLiteral("cmp") + QString::number(index);
}

QString CompanyRegistry::databaseFileName(int index)
{
    return QStringLiteral("ravarivo") + QString::number(index) + QStringLiteral(".mdb");
}

QString CompanyRegistry::read(const QString& section, const QString& key) const
{
    return m_file.read(section, key);
}

void CompanyRegistry::write(const QString& section, const QString& key, const QString& value)
{
    m_file.write(section, key, value);
}

void CompanyRegistry::write(const QList<ProfileValue>& values)
{
    m_file.write(values);
}

QString CompanyRegistry::companyValue(int index, const QString& key) const
{
    if (!onServer())
        return read(sectionOf(index), key);
    CompanyDetails details = company(index);
    const QString* value = details.valueOf(key);
    return value ? *value : QString();
}

CompanyDetails CompanyRegistry::company(int index) const
{
    if (!onServer()) {
        CompanyDetails details;
        for (const QString& key : {u"name"_qs, u"addr"_qs, u"tel"_qs, u"memo"_qs})
            *details.valueOf(key) = read(sectionOf(index), key);
        return details;
    }
    return onList(server(), [&](CompanyList& list, QSqlDatabase&) {
        return list.details(index).value_or(CompanyDetails{});
    });
}

void CompanyRegistry::setCompanyValue(int index, const QString& key, const QString& value)
{
    if (!onServer()) {
        write(sectionOf(index), key, value);
        return;
    }
    if (!CompanyDetails().valueOf(key))
        throw Failure(FolderTexts::noSuchCompanyKey.arg(key));
    onList(server(), [&](CompanyList& list, QSqlDatabase& db) {
        TransactionGuard transaction(db);
        list.lock();
        CompanyDetails details = list.details(index).value_or(CompanyDetails{});
        *details.valueOf(key) = value;
        list.setDetails(index, details);
        transaction.commit();
    });
}

ProfileValue CompanyRegistry::companyValue(int index, const QString& key, const QString& value)
{
    return {sectionOf(index), key, value};
}

std::optional<qint16> CompanyRegistry::toInt16(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(number))
        return std::nullopt;
    // Whole numbers as written; a fraction rounds half to even like the
    // platform's integer conversion.
    const double rounded = std::nearbyint(number);
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

std::optional<qint16> CompanyRegistry::count() const
{
    if (!onServer())
        return toInt16(read(QStringLiteral("var"), QStringLiteral("comps")));
    return onList(server(), [](CompanyList& list, QSqlDatabase&) { return toInt16(QString::number(list.count())); });
}

void CompanyRegistry::setCount(int count)
{
    if (onServer())
        throw Failure(FolderTexts::countOnServer.arg(server()));
    write({countValue(count)});
}

ProfileValue CompanyRegistry::countValue(int count)
{
    return {QStringLiteral("var"), QStringLiteral("comps"), QString::number(count)};
}

QString CompanyRegistry::server() const
{
    return read(QStringLiteral("var"), QStringLiteral("server")).trimmed();
}

QString CompanyRegistry::strConn(const QString& dbName) const
{
    if (!onServer())
        return ConnectionString::forCompany(QFileInfo(path()).absolutePath(), dbName, {});
    return onList(server(), [&](CompanyList& list, QSqlDatabase& db) {
        const std::optional<int> index = companyOfDatabase(dbName);
        const QString schema = index ? list.schemaOf(*index) : QString();
        // The list shows a login only its own companies: one it lacks the
        // rights to is not there for it.
        const QString named = index ? QString::number(*index) : dbName.trimmed();
        if (schema.isEmpty() && CompanyRights::isAdmin(db))
            throw Failure(FolderTexts::noSuchCompany.arg(named).arg(list.count()));
        if (schema.isEmpty())
            throw Failure(RightsTexts::noRightToCompany.arg(CompanyRights::login(db), named));
        return ConnectionString::forSchema(server(), schema);
    });
}

std::optional<int> CompanyRegistry::companyOf(const QString& databaseName, const QString& strConn) const
{
    if (!onServer())
        return companyOfDatabase(databaseName);
    const QString database = ConnectionString::parse(strConn).database;
    return onList(server(), [&](CompanyList& list, QSqlDatabase&) -> std::optional<int> {
        const QList<ListedCompany> companies = list.all();
        for (int i = 0; i < companies.size(); ++i) {
            if (companies.at(i).schema == database)
                return i;
        }
        return std::nullopt;
    });
}

std::optional<int> CompanyRegistry::companyOfDatabase(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^ravarivo(\\d+)\\.mdb$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(fileName.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int index = match.captured(1).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}
