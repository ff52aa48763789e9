#include "db/CompanyRights.h"

#include "db/Engine.h"
#include "db/Sql.h"
#include "db/rightsTexts.h"
#include "platform/Failure.h"

#include <QSqlQuery>

namespace {

const QString kAdmin = QStringLiteral("ravarivo_admin");
constexpr int maxNameBytes = 63;  // the server's longest name

QString officeRole(Duty duty)
{
    return QStringLiteral("ravarivo_") + CompanyRights::dutyName(duty);
}

// A role made when the office or the company is set up: made once, also
// when two set-ups meet.
void makeRole(const QSqlDatabase& db, const QString& role)
{
    Sql::exec(db, QStringLiteral("DO $$BEGIN CREATE ROLE %1 NOLOGIN; "
                                 "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END$$")
                      .arg(role));
}

// A role's name from the server's numbers of this database and the
// company's schema: unique on the whole server, and only letters, digits
// and underscores.
QString companyRole(const QSqlDatabase& db, const QString& schema, Duty duty)
{
    QSqlQuery numbers = Sql::exec(db,
                                  QStringLiteral("SELECT d.oid, n.oid FROM pg_database d, pg_namespace n "
                                                 "WHERE d.datname = current_database() AND n.nspname = ?"),
                                  {schema});
    if (!numbers.next())
        throw Failure(RightsTexts::noSuchCompany.arg(schema));
    return QStringLiteral("ravarivo_%1_%2_%3")
        .arg(numbers.value(0).toString(), numbers.value(1).toString(), CompanyRights::dutyName(duty));
}

bool isMember(const QSqlDatabase& db, const QString& role)
{
    return Sql::scalar(db,
                       QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_roles "
                                      "WHERE rolname = ? AND pg_has_role(session_user, oid, 'MEMBER'))"),
                       {role})
        .toBool();
}

// The login quoted by the server, refused unless it is one of its logins.
QString quotedLogin(const QSqlDatabase& db, const QString& login)
{
    if (login.isEmpty() || login.toUtf8().size() > maxNameBytes || login.contains(QChar(0)))
        throw Failure(RightsTexts::noSuchLogin.arg(login));
    QSqlQuery row = Sql::exec(db,
                              QStringLiteral("SELECT quote_ident(rolname) FROM pg_roles "
                                             "WHERE rolname = ? AND rolcanlogin"),
                              {login});
    if (!row.next())
        throw Failure(RightsTexts::noSuchLogin.arg(login));
    return row.value(0).toString();
}

} // namespace

QString CompanyRights::dutyName(Duty duty)
{
    return duty == Duty::Clerk ? QStringLiteral("clerk") : QStringLiteral("releaser");
}

std::optional<Duty> CompanyRights::dutyOf(const QString& name)
{
    for (Duty duty : {Duty::Clerk, Duty::Releaser}) {
        if (name == dutyName(duty))
            return duty;
    }
    return std::nullopt;
}

void CompanyRights::setUpOffice(QSqlDatabase& db)
{
    for (const QString& role : {officeRole(Duty::Clerk), officeRole(Duty::Releaser), kAdmin})
        makeRole(db, role);
    Sql::exec(db, QStringLiteral("DO $$BEGIN GRANT ravarivo_admin TO SESSION_USER; "
                                 "EXCEPTION WHEN unique_violation THEN NULL; END$$"));
    Sql::exec(db, QStringLiteral("GRANT SELECT ON public.company_list TO ravarivo_clerk, ravarivo_releaser"));
    Sql::exec(db, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON public.company_list TO ravarivo_admin"));
    Sql::exec(db, QStringLiteral("GRANT USAGE, SELECT, UPDATE ON SEQUENCE public.company_schema_number "
                                 "TO ravarivo_admin"));
    Sql::exec(db, QStringLiteral("DO $$BEGIN EXECUTE format('GRANT CREATE ON DATABASE %I TO ravarivo_admin', "
                                 "current_database()); END$$"));
    // Each login sees the companies whose schema it may use.
    Sql::exec(db, QStringLiteral("ALTER TABLE public.company_list ENABLE ROW LEVEL SECURITY"));
    Sql::exec(db, QStringLiteral("DROP POLICY IF EXISTS company_list_rights ON public.company_list"));
    Sql::exec(db, QStringLiteral("CREATE POLICY company_list_rights ON public.company_list USING ("
                                 "pg_has_role('ravarivo_admin', 'MEMBER') OR EXISTS (SELECT 1 FROM pg_namespace n "
                                 "WHERE n.nspname = cl_schema AND has_schema_privilege(n.oid, 'USAGE')))"));
}

void CompanyRights::setUpCompany(QSqlDatabase& db, const QString& schema)
{
    const QString clerk = companyRole(db, schema, Duty::Clerk);
    const QString releaser = companyRole(db, schema, Duty::Releaser);
    const QString quoted = Engine::quotedSchema(db, schema);
    for (const QString& role : {clerk, releaser})
        makeRole(db, role);
    const QString both = clerk + QStringLiteral(", ") + releaser;
    const QStringList statements{
        QStringLiteral("GRANT ravarivo_clerk TO %1").arg(clerk),
        QStringLiteral("GRANT ravarivo_releaser TO %1").arg(releaser),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2, ravarivo_admin").arg(quoted, both),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2, ravarivo_admin")
            .arg(quoted, clerk),
        QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(quoted, releaser),
        // Only a releaser releases; a clerk's change voids a release.
        QStringLiteral("REVOKE INSERT, UPDATE ON %1.file_release FROM %2, ravarivo_admin").arg(quoted, clerk),
        QStringLiteral("GRANT INSERT, DELETE ON %1.file_release TO %2").arg(quoted, releaser),
        QStringLiteral("GRANT INSERT ON %1.audit TO %2").arg(quoted, releaser),
        // The company's own choices are the admin's.
        QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON %1.company_option FROM %2").arg(quoted, clerk),
        // Insert-only for everyone, the table's owner too.
        QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON %1.audit FROM %2, ravarivo_admin, CURRENT_USER")
            .arg(quoted, clerk),
        // The user of a row and the releaser of a release are the login
        // the server knows; an admin's copy of a folder keeps its rows' users.
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.audit_login() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                       "IF NOT pg_has_role(session_user, 'ravarivo_admin', 'MEMBER') THEN "
                       "NEW.au_user := session_user; END IF; RETURN NEW; END$$")
            .arg(quoted),
        QStringLiteral("DROP TRIGGER IF EXISTS audit_login ON %1.audit").arg(quoted),
        QStringLiteral("CREATE TRIGGER audit_login BEFORE INSERT ON %1.audit FOR EACH ROW "
                       "EXECUTE FUNCTION %1.audit_login()")
            .arg(quoted),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.release_login() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                       "NEW.rl_by := session_user; "
                       "IF NEW.rl_by = NEW.rl_preparer THEN RAISE EXCEPTION 'release by its preparer'; END IF; "
                       "RETURN NEW; END$$")
            .arg(quoted),
        QStringLiteral("DROP TRIGGER IF EXISTS release_login ON %1.file_release").arg(quoted),
        QStringLiteral("CREATE TRIGGER release_login BEFORE INSERT ON %1.file_release FOR EACH ROW "
                       "EXECUTE FUNCTION %1.release_login()")
            .arg(quoted),
    };
    for (const QString& statement : statements)
        Sql::exec(db, statement);
}

void CompanyRights::coverNewTables(QSqlDatabase& db)
{
    if (Engine::isServer(db))
        setUpCompany(db, Engine::companyName(db));
}

bool CompanyRights::isSetUp(const QSqlDatabase& db, const QString& schema)
{
    return Sql::scalar(db, QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"),
                       {companyRole(db, schema, Duty::Releaser)})
               .toInt()
        > 0;
}

void CompanyRights::dropCompany(QSqlDatabase& db, const QString& schema)
{
    const QStringList roles{companyRole(db, schema, Duty::Clerk), companyRole(db, schema, Duty::Releaser)};
    for (const QString& role : roles) {
        // Its rights on the schema go first: a role that holds any cannot go.
        Sql::exec(db, QStringLiteral("DO $$BEGIN IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                                     "DROP OWNED BY %1; DROP ROLE %1; END IF; END$$")
                          .arg(role));
    }
}

QString CompanyRights::login(const QSqlDatabase& db)
{
    return Sql::scalar(db, QStringLiteral("SELECT session_user")).toString();
}

bool CompanyRights::isSharedByLogins(const QSqlDatabase& db)
{
    return Engine::isServer(db);
}

bool CompanyRights::isAdmin(const QSqlDatabase& db)
{
    return !Engine::isServer(db) || isMember(db, kAdmin);
}

void CompanyRights::requireAdmin(const QSqlDatabase& db)
{
    if (!isAdmin(db))
        throw Failure(RightsTexts::notAdmin.arg(login(db)));
}

bool CompanyRights::has(const QSqlDatabase& db, const QString& schema, Duty duty)
{
    return !Engine::isServer(db) || isMember(db, companyRole(db, schema, duty));
}

LoginDuties CompanyRights::dutiesOf(const QSqlDatabase& db)
{
    if (!Engine::isServer(db))
        return {};
    const QString schema = Engine::companyName(db);
    const QString who = login(db);
    return {has(db, schema, Duty::Clerk) ? QString() : RightsTexts::notClerk.arg(who),
            has(db, schema, Duty::Releaser) ? QString() : RightsTexts::notReleaser.arg(who),
            isAdmin(db) ? QString() : RightsTexts::notAdmin.arg(who)};
}

void CompanyRights::grant(QSqlDatabase& db, const QString& login, const QString& schema, Duty duty)
{
    Sql::exec(db, QStringLiteral("GRANT %1 TO %2").arg(companyRole(db, schema, duty), quotedLogin(db, login)));
}

void CompanyRights::revoke(QSqlDatabase& db, const QString& login, const QString& schema, Duty duty)
{
    Sql::exec(db, QStringLiteral("REVOKE %1 FROM %2").arg(companyRole(db, schema, duty), quotedLogin(db, login)));
}

QList<CompanyRight> CompanyRights::all(const QSqlDatabase& db, const QStringList& schemas)
{
    QList<CompanyRight> rights;
    for (const QString& schema : schemas) {
        for (Duty duty : {Duty::Clerk, Duty::Releaser}) {
            Sql::Rows members(db,
                              QStringLiteral("SELECT m.rolname FROM pg_auth_members a "
                                             "JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member "
                                             "WHERE r.rolname = ? AND m.rolcanlogin ORDER BY m.rolname"),
                              {companyRole(db, schema, duty)});
            while (members.next())
                rights << CompanyRight{members.text(0), schema, duty};
        }
    }
    return rights;
}
