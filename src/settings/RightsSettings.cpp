/*
 * Lists and changes which login holds which duty in which company, opening a connection to the
 * office's database for each call and leaving the work on rights to CompanyRights. An empty string
 * from office() means that nobody signs in: hasLogins(), whyNotAdmin() and logins() answer for
 * that case, while all() and change() throw through officeOrRefuse(). Callers address companies by
 * number, the rights are kept by schema, and CompanyList translates between the two.
 */
#include "settings/RightsSettings.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "db/rightsTexts.h"
#include "platform/Failure.h"
#include "folder/CompanyList.h"
#include "folder/CompanyRegistry.h"

RightsSettings::RightsSettings(QString programFolder) : m_folder(std::move(programFolder)) {}

QString RightsSettings::office() const
{
    return CompanyRegistry(m_folder).store().officeStrConn();
}

bool RightsSettings::hasLogins() const
{
    return !office().isEmpty();
}

QString RightsSettings::officeOrRefuse() const
{
    const QString strConn = office();
    if (strConn.isEmpty())
        throw Failure(RightsTexts::onlyOnServer);
    return strConn;
}

QString RightsSettings::whyNotAdmin() const
{
    const QString strConn = office();
    if (strConn.isEmpty())
        return RightsTexts::onlyOnServer;
    Connection office(strConn);
    return CompanyRights::isAdmin(office.db()) ? QString() : RightsTexts::notAdmin.arg(CompanyRights::login(office.db()));
}

bool RightsSettings::isAdmin() const
{
    // Derived from the refusal text so the two answers cannot follow different rules; on a server
    // each call opens a connection.
    return whyNotAdmin().isEmpty();
}

QList<CompanyRightRow> RightsSettings::all() const
{
    Connection office(officeOrRefuse());
    CompanyRights::requireAdmin(office.db());
    const QList<ListedCompany> companies = CompanyList(office.db()).all();
    // A schema's place here equals its company's place in companies, so indexOf() gives the
    // company's number: with a, b, c a right on b belongs to company 1. This relies on
    // CompanyRights::all() returning only schemas from the list it is given, since -1 is no valid
    // index for at().
    QStringList schemas;
    for (const ListedCompany& company : companies)
        schemas << company.schema;
    QList<CompanyRightRow> rows;
    for (const CompanyRight& right : CompanyRights::all(office.db(), schemas)) {
        const int company = int(schemas.indexOf(right.schema));
        rows << CompanyRightRow{company, companies.at(company).details.name, right.login, right.duty};
    }
    return rows;
}

QStringList RightsSettings::logins() const
{
    const QString strConn = office();
    if (strConn.isEmpty())
        return {};
    Connection office(strConn);
    QStringList logins;
    // rolcanlogin leaves out roles that serve only as groups. PostgreSQL keeps roles per server,
    // so the list is not limited to this office's database.
    Sql::Rows rows(office.db(), QStringLiteral("SELECT rolname FROM pg_roles WHERE rolcanlogin ORDER BY rolname"));
    while (rows.next())
        logins << rows.text(0);
    return logins;
}

void RightsSettings::grant(const QString& login, int company, Duty duty) const
{
    change(login, company, duty, true);
}

void RightsSettings::revoke(const QString& login, int company, Duty duty) const
{
    change(login, company, duty, false);
}

void RightsSettings::change(const QString& login, int company, Duty duty, bool grant) const
{
    Connection office(officeOrRefuse());
    CompanyRights::requireAdmin(office.db());
    // The number is translated to a schema in the same transaction that changes the right, and an
    // unknown number throws before commit() is reached.
    TransactionGuard transaction(office.db());
    CompanyList list(office.db());
    const QString schema = list.schemaOf(company);
    if (schema.isEmpty())
        throw Failure(RightsTexts::noCompanyNumber.arg(company).arg(list.count()));
    if (grant)
        CompanyRights::grant(office.db(), login, schema, duty);
    else
        CompanyRights::revoke(office.db(), login, schema, duty);
    transaction.commit();
}

QString RightsSettings::dutyText(Duty duty)
{
    return duty == Duty::Clerk ? RightsTexts::clerkName : RightsTexts::releaserName;
}
