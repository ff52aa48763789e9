#include "db/CompanyRights.h"

#include "db/Engine.h"
#include "db/FileStateWrites.h"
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

// Refused with a clear text unless it is one of the server's logins (the
// office's function checks it again).
void requireLogin(const QSqlDatabase& db, const QString& login)
{
    if (login.isEmpty() || login.toUtf8().size() > maxNameBytes || login.contains(QChar(0))
        || !Sql::scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = ? AND rolcanlogin)"),
                        {login})
                .toBool())
        throw Failure(RightsTexts::noSuchLogin.arg(login));
}

// What an admin does to roles, who needs no right to make or grant roles
// himself: functions of the login that set the office up (which has it),
// each checking its caller and its arguments, every name quoted by the
// server, the search path pinned, callable by the office's admins only.
const QString kAdminCheck = QStringLiteral(
    "IF NOT pg_has_role(session_user, 'ravarivo_admin', 'MEMBER') THEN "
    "RAISE EXCEPTION 'permission denied: % is no admin of the office', session_user USING ERRCODE = '42501'; "
    "END IF; ");

QStringList roleFunctions()
{
    const QString definer =
        QStringLiteral("LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$");
    return {
        // The name of a company's role of a duty, unique on the whole server.
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ravarivo_company_role(company text, duty text) "
                       "RETURNS text LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $f$"
                       "SELECT 'ravarivo_' || d.oid || '_' || n.oid || '_' || duty "
                       "FROM pg_database d, pg_namespace n WHERE d.datname = current_database() "
                       "AND n.nspname = company AND duty IN ('clerk', 'releaser')$f$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ravarivo_make_company_roles(company text) RETURNS void ")
            + definer
            + QStringLiteral("DECLARE duty text; role text; BEGIN ") + kAdminCheck
            + QStringLiteral(
                  "IF NOT EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = company) THEN "
                  "RAISE EXCEPTION 'no company %', company USING ERRCODE = '22023'; END IF; "
                  "FOREACH duty IN ARRAY ARRAY['clerk', 'releaser'] LOOP "
                  "role := public.ravarivo_company_role(company, duty); "
                  "BEGIN EXECUTE format('CREATE ROLE %I NOLOGIN', role); "
                  "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END; "
                  "EXECUTE format('GRANT %I TO %I', 'ravarivo_' || duty, role); "
                  "END LOOP; END$f$"),
        // The roles of this database's companies whose schema is gone.
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ravarivo_drop_company_roles() RETURNS void ") + definer
            + QStringLiteral("DECLARE role text; BEGIN ") + kAdminCheck
            + QStringLiteral(
                  "FOR role IN SELECT r.rolname FROM pg_roles r, pg_database d WHERE d.datname = current_database() "
                  "AND r.rolname ~ ('^ravarivo_' || d.oid || '_[0-9]+_(clerk|releaser)$') "
                  "AND NOT EXISTS (SELECT 1 FROM pg_namespace n WHERE n.oid = split_part(r.rolname, '_', 3)::oid) "
                  "LOOP EXECUTE format('DROP ROLE %I', role); END LOOP; END$f$"),
        // A login given a duty in a listed company, or the duty taken back.
        QStringLiteral("CREATE OR REPLACE FUNCTION public.ravarivo_set_right(login text, company text, duty text, "
                       "given boolean) RETURNS void ")
            + definer
            + QStringLiteral("DECLARE role text; BEGIN ") + kAdminCheck
            + QStringLiteral(
                  "IF NOT EXISTS (SELECT 1 FROM public.company_list WHERE cl_schema = company) THEN "
                  "RAISE EXCEPTION 'no company %', company USING ERRCODE = '22023'; END IF; "
                  "role := public.ravarivo_company_role(company, duty); "
                  "IF role IS NULL OR NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = role) THEN "
                  "RAISE EXCEPTION 'no duty % in company %', duty, company USING ERRCODE = '22023'; END IF; "
                  "IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = login AND rolcanlogin) THEN "
                  "RAISE EXCEPTION 'no login %', login USING ERRCODE = '22023'; END IF; "
                  "IF given THEN EXECUTE format('GRANT %I TO %I', role, login); "
                  "ELSE EXECUTE format('REVOKE %I FROM %I', role, login); END IF; END$f$"),
        QStringLiteral("REVOKE ALL ON FUNCTION public.ravarivo_make_company_roles(text), "
                       "public.ravarivo_drop_company_roles(), "
                       "public.ravarivo_set_right(text, text, text, boolean) FROM PUBLIC"),
        QStringLiteral("GRANT EXECUTE ON FUNCTION public.ravarivo_make_company_roles(text), "
                       "public.ravarivo_drop_company_roles(), "
                       "public.ravarivo_set_right(text, text, text, boolean) TO ravarivo_admin"),
    };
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
    for (const QString& statement : roleFunctions())
        Sql::exec(db, statement);
}

bool CompanyRights::isOfficeSetUp(const QSqlDatabase& db)
{
    return Sql::scalar(db, QStringLiteral("SELECT relrowsecurity AND to_regprocedure("
                                          "'public.ravarivo_set_right(text, text, text, boolean)') IS NOT NULL "
                                          "FROM pg_class WHERE oid = 'public.company_list'::regclass"))
        .toBool();
}

void CompanyRights::setUpCompany(QSqlDatabase& db, const QString& schema)
{
    Sql::exec(db, QStringLiteral("SELECT public.ravarivo_make_company_roles(?)"), {schema});
    const QString clerk = companyRole(db, schema, Duty::Clerk);
    const QString releaser = companyRole(db, schema, Duty::Releaser);
    const QString quoted = Engine::quotedSchema(db, schema);
    const QString both = clerk + QStringLiteral(", ") + releaser;
    QStringList statements{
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
        // What was sent stays on record: a clerk adds to it, never takes
        // from it; the states and summaries are written by the company's
        // own triggers and functions only.
        QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON %1.diskfile_log, %1.diskfile_record FROM %2")
            .arg(quoted, clerk),
        QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %1.file_state, %1.hfile_summary FROM %2")
            .arg(quoted, clerk),
        // Insert-only for everyone, the table's owner too.
        QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON %1.audit FROM %2, ravarivo_admin, CURRENT_USER")
            .arg(quoted, clerk),
        // The user of a row and the releaser of a release are the login the
        // server knows, an admin's too; only the copy of a folder's record
        // (store migration) keeps its rows' users.
        QStringLiteral("CREATE OR REPLACE FUNCTION %1.audit_login() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                       "IF NOT (pg_has_role(session_user, 'ravarivo_admin', 'MEMBER') "
                       "AND current_setting('ravarivo.copying_folder', true) IS NOT DISTINCT FROM 'on') THEN "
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
    statements << FileStateWrites::serverFunctions();
    // Every function of the company (its triggers' too) runs with the
    // rights of the company's owner, on the company's own tables: the
    // search path pinned to its schema, the caller's temporary tables last.
    statements << QStringLiteral(
        "DO $$DECLARE f regprocedure; BEGIN FOR f IN SELECT p.oid::regprocedure FROM pg_proc p "
        "WHERE p.pronamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) LOOP "
        "EXECUTE format('ALTER FUNCTION %s SECURITY DEFINER SET search_path = %I, pg_temp', f, current_schema()); "
        "END LOOP; END$$");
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
    // The roles, and the state functions of this version.
    return Sql::scalar(db,
                       QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = ?) AND to_regprocedure("
                                      "quote_ident(?) || '.file_state_carry(text, text)') IS NOT NULL"),
                       {companyRole(db, schema, Duty::Releaser), schema})
        .toBool();
}

void CompanyRights::dropRolesOfDroppedCompanies(QSqlDatabase& db)
{
    Sql::exec(db, QStringLiteral("SELECT public.ravarivo_drop_company_roles()"));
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
    requireLogin(db, login);
    Sql::exec(db, QStringLiteral("SELECT public.ravarivo_set_right(?, ?, ?, true)"), {login, schema, dutyName(duty)});
}

void CompanyRights::revoke(QSqlDatabase& db, const QString& login, const QString& schema, Duty duty)
{
    requireLogin(db, login);
    Sql::exec(db, QStringLiteral("SELECT public.ravarivo_set_right(?, ?, ?, false)"), {login, schema, dutyName(duty)});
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
