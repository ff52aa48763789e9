/*
 * Sets up companies on SQLite or on the test server and lets tests change and read their data by
 * plain SQL. The constructor chooses the store once by filling m_server or leaving it null, and
 * later calls that depend on the store look at that pointer. The row helpers and the triggers go
 * through exec, which looks up the connection string in the registry and opens a Connection for
 * each statement. Companies are numbered from 0 in the order of the names given.
 */
#include "TestProgramFolder.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/DatabaseCopy.h"
#include "db/Engine.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "folder/CompanyList.h"
#include "folder/CompanyRegistry.h"
#include "folder/ProgramFolder.h"
#include "platform/JoinPath.h"

#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariantList>

namespace {

// The companies after the first in the office's list, as clerks add them.
void addServerCompanies(const QString& service, const QStringList& names)
{
    // The names go in under one transaction, with the lock taken before the first add. An
    // exception on the way leaves commit unreached. An empty list adds nothing.
    Connection office(ConnectionString::forServer(service));
    CompanyList list(office.db());
    TransactionGuard transaction(office.db());
    list.lock();
    for (const QString& name : names)
        list.add({name, {}, {}, {}});
    transaction.commit();
}

// The name of the trigger that refuses a change: "refuse_insert_on_mfile".
QString refusalName(const QString& change)
{
    // Case and repeated spaces do not matter: "UPDATE OF mf_memo ON mfile" gives
    // refuse_update_of_mf_memo_on_mfile. allow rebuilds the name from the same words, so it needs
    // the change refuse was given. The message and condition are not part of the name, so a second
    // refusal of the same change clashes with the first.
    return QStringLiteral("refuse_") + change.toLower().split(u' ', Qt::SkipEmptyParts).join(u'_');
}

} // namespace

TestProgramFolder::TestProgramFolder(const QStringList& companyNames)
{
    if (TestServer::requested()) {
        m_server = std::make_unique<TestDatabase>();
        ProgramFolder::init(path(), companyNames.value(0), m_server->service());
        // The first name went to init, so only the rest are added; with a single company mid(1) is
        // empty.
        addServerCompanies(m_server->service(), companyNames.mid(1));
        oneClerk(companyNames.size());
        return;
    }
    ProgramFolder::init(path(), companyNames.value(0));
    CompanyRegistry registry(path());
    registry.setCount(companyNames.size());
    for (int i = 0; i < companyNames.size(); ++i) {
        registry.setCompanyValue(i, QStringLiteral("name"), companyNames.at(i));
        // Company 0 is left to init. With three names, databases 1 and 2 are copied from the
        // template.
        if (i > 0)
            DatabaseCopy::copy(file(ProgramFolder::templateFileName()), databasePath(i));
    }
    oneClerk(companyNames.size());
}

// Runs last on either store, because the inserts need every company's database to exist and be
// found through the registry.
void TestProgramFolder::oneClerk(int companies) const
{
    // Stated on both stores alike, so a company copied from one to the
    // other keeps it: the tests of releases turn them on.
    for (int i = 0; i < companies; ++i)
        exec(QStringLiteral("INSERT INTO company_option (co_key, co_value) VALUES ('release_required', '0')"), {}, i);
}

// Members go in reverse order of declaration, so the server database is released before the folder
// is removed.
TestProgramFolder::~TestProgramFolder() = default;

QString TestProgramFolder::service() const
{
    return m_server ? m_server->service() : QString();
}

QString TestProgramFolder::databaseContent(const QString& name) const
{
    // Each row becomes one line, the table name and then its values split by tabs. NULL and empty
    // text look the same here, and a table without rows leaves no line.
    Connection connection(CompanyRegistry(path()).strConn(name));
    const QStringList tables = Engine::tableNames(connection.db());
    QStringList lines;
    for (const QString& table : tables) {
        QSqlQuery rows = Sql::exec(connection.db(), QStringLiteral("SELECT * FROM ") + table);
        QStringList tableRows;
        while (rows.next()) {
            QStringList values;
            for (int i = 0; i < rows.record().count(); ++i)
                values << rows.value(i).toString();
            tableRows << table + u'\t' + values.join(u'\t');
        }
        // A SELECT without ORDER BY promises no order, so the lines are sorted within their table
        // to make two databases comparable.
        tableRows.sort();
        lines << tableRows;
    }
    return lines.join(u'\n');
}

QString TestProgramFolder::file(const QString& name) const
{
    return joinPath(path(), name);
}

QString TestProgramFolder::databasePath(int company) const
{
    return file(CompanyRegistry::databaseFileName(company));
}

QString TestProgramFolder::strConn(int company) const
{
    // The database file name is the registry's key for a company on the server too.
    return CompanyRegistry(path()).strConn(CompanyRegistry::databaseFileName(company));
}

void TestProgramFolder::exec(const QString& statement, const QVariantList& values, int company) const
{
    Connection connection(strConn(company));
    Sql::exec(connection.db(), statement, values);
}

void TestProgramFolder::execInOne(const QStringList& statements, int company) const
{
    Connection connection(strConn(company));
    for (const QString& statement : statements)
        Sql::exec(connection.db(), statement);
}

void TestProgramFolder::addEmployee(const QString& id, const QString& name, const QString& acno,
                                    int company) const
{
    exec(QStringLiteral("INSERT INTO employee (em_id, em_name, em_acno) VALUES (?, ?, ?)"),
         {id, name, acno}, company);
}

QByteArray TestProgramFolder::readBytes(const QString& name) const
{
    QFile f(file(name));
    // A file that cannot be opened gives the same empty result as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestProgramFolder::addEntry(const QString& fileno, const QString& seqno, const QString& id,
                                 const QVariant& amount, const QVariant& memo, const QString& description,
                                 int company) const
{
    exec(QStringLiteral("INSERT INTO mfile (mf_fileno, mf_seqno, mf_id, mf_amt, mf_memo, mf_description) "
                        "VALUES (?, ?, ?, ?, ?, ?)"),
         {fileno, seqno, id, amount, memo, description}, company);
}

void TestProgramFolder::addHistory(const QList<HistoryRow>& rows, int company) const
{
    for (const HistoryRow& r : rows)
        exec(QStringLiteral("INSERT INTO hfile (hf_date, hf_fileno, hf_seqno, hf_id, hf_name, hf_acno, hf_amt, "
                            "hf_memo, hf_description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {r.date, r.fileno, r.seqno, r.id, r.name, r.acno, r.amt, r.memo, r.description}, company);
}

void TestProgramFolder::refuse(const QString& change, const QString& message, const QString& condition,
                               int company) const
{
    // The texts are pasted into the statement, as a trigger definition takes no bound values. A
    // single quote in message must therefore come already doubled, and on the server RAISE reads a
    // percent sign in it as a placeholder.
    const QString name = refusalName(change);
    if (!onServer()) {
        exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                 .arg(name, change, condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, message),
             {}, company);
        return;
    }
    // A PostgreSQL trigger can only call a function, so that is made first, under the same name.
    // FOR EACH ROW lets the condition use NEW and OLD, and WHEN needs its parentheses here.
    exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                        "$$BEGIN RAISE EXCEPTION '%2'; END$$")
             .arg(name, message),
         {}, company);
    exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 FOR EACH ROW %3 EXECUTE FUNCTION %1()")
             .arg(name, change, condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition)),
         {}, company);
}

void TestProgramFolder::allow(const QString& change, int company) const
{
    const QString name = refusalName(change);
    if (!onServer()) {
        exec(QStringLiteral("DROP TRIGGER ") + name, {}, company);
        return;
    }
    // PostgreSQL trigger names belong to a table, so the table is taken from the last word of
    // change: "INSERT ON mfile" gives mfile. A trailing space would give an empty name. The
    // trigger goes first because it depends on the function.
    exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, change.section(u' ', -1)), {}, company);
    exec(QStringLiteral("DROP FUNCTION %1()").arg(name), {}, company);
}
