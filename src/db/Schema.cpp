#include "db/Schema.h"

#include "db/CompanyRights.h"
#include "db/Engine.h"
#include "db/Sql.h"
#include "db/TransactionGuard.h"
#include "db/texts.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"

#include <QSqlError>
#include <QUuid>

namespace {

// Tables that came after the first company files went out; init adds each
// to a database that lacks it, and the program works without them.
struct LaterTable {
    QString name;
    QStringList statements;
    QStringList serverStatements{};  // where the server needs other DDL (its triggers); empty: the same
    QStringList sums{};       // its whole-number columns that a copy must keep to the unit
    bool derived = false;     // kept by triggers from other tables, never written itself

    const QStringList& statementsOn(const QSqlDatabase& db) const
    {
        return Engine::isServer(db) && !serverStatements.isEmpty() ? serverStatements : statements;
    }
};

// A trigger on the server, once per statement: its body in a function of
// its own, the statement's rows in old_rows and new_rows. One left from a
// table that was dropped is replaced. (Once per row, a cut-off of thousands
// of entries would look each file up again for every one of them.)
QStringList serverTrigger(const QString& name, const QString& change, const QString& table, const QString& body)
{
    const QString rows = change == u"INSERT" ? QStringLiteral("NEW TABLE AS new_rows")
        : change == u"DELETE"                ? QStringLiteral("OLD TABLE AS old_rows")
                                             : QStringLiteral("OLD TABLE AS old_rows NEW TABLE AS new_rows");
    return {
        QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$BEGIN %2 RETURN NULL; END$$")
            .arg(name, body),
        QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 REFERENCING %4 FOR EACH STATEMENT EXECUTE FUNCTION %1()")
            .arg(name, change, table, rows),
    };
}

// One row per closed file (date, number and description, as history groups
// them) with the sum and count of its entries: the file dialog and the
// history summary read these few rows instead of grouping every entry.
// Triggers keep it in step with hfile inside each writer's own transaction.
QStringList historySummaryStatements(bool server)
{
    const QStringList table{
        QStringLiteral("CREATE TABLE hfile_summary (hs_date TEXT, hs_fileno TEXT, hs_description TEXT, "
                       "hs_amt INTEGER NOT NULL, hs_entries INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX hfile_summary_file ON hfile_summary (hs_date, hs_fileno, hs_description)"),
        QStringLiteral("INSERT INTO hfile_summary SELECT hf_date, hf_fileno, hf_description, "
                       "coalesce(sum(hf_amt), 0), count(*) FROM hfile GROUP BY hf_date, hf_fileno, hf_description"),
    };
    if (server) {
        // The statement's entries grouped by file; NULL matches NULL.
        const QString files = QStringLiteral(
            "(SELECT hf_date, hf_fileno, hf_description, coalesce(sum(hf_amt), 0) AS amt, count(*) AS entries "
            "FROM %1 GROUP BY hf_date, hf_fileno, hf_description) f");
        const QString sameFile = QStringLiteral("hs_date IS NOT DISTINCT FROM f.hf_date "
                                                "AND hs_fileno IS NOT DISTINCT FROM f.hf_fileno "
                                                "AND hs_description IS NOT DISTINCT FROM f.hf_description");
        const QString added = QStringLiteral(
            "INSERT INTO hfile_summary SELECT f.hf_date, f.hf_fileno, f.hf_description, 0, 0 FROM %1 "
            "WHERE NOT EXISTS (SELECT 1 FROM hfile_summary WHERE %2); "
            "UPDATE hfile_summary SET hs_amt = hs_amt + f.amt, hs_entries = hs_entries + f.entries FROM %1 "
            "WHERE %2;").arg(files.arg(QStringLiteral("new_rows")), sameFile);
        const QString removed = QStringLiteral(
            "UPDATE hfile_summary SET hs_amt = hs_amt - f.amt, hs_entries = hs_entries - f.entries FROM %1 "
            "WHERE %2; "
            "DELETE FROM hfile_summary WHERE hs_entries = 0;").arg(files.arg(QStringLiteral("old_rows")), sameFile);
        const QString hfile = QStringLiteral("hfile");
        return table + serverTrigger(QStringLiteral("hfile_summary_insert"), QStringLiteral("INSERT"), hfile, added)
            + serverTrigger(QStringLiteral("hfile_summary_delete"), QStringLiteral("DELETE"), hfile, removed)
            + serverTrigger(QStringLiteral("hfile_summary_update"), QStringLiteral("UPDATE"), hfile, removed + added);
    }
    const QString sameFile = QStringLiteral("hs_date IS %1.hf_date AND hs_fileno IS %1.hf_fileno "
                                            "AND hs_description IS %1.hf_description");
    const QString added = QStringLiteral(
        "INSERT INTO hfile_summary SELECT NEW.hf_date, NEW.hf_fileno, NEW.hf_description, 0, 0 "
        "WHERE NOT EXISTS (SELECT 1 FROM hfile_summary WHERE %1); "
        "UPDATE hfile_summary SET hs_amt = hs_amt + coalesce(NEW.hf_amt, 0), hs_entries = hs_entries + 1 "
        "WHERE %1;").arg(sameFile.arg(QStringLiteral("NEW")));
    const QString removed = QStringLiteral(
        "UPDATE hfile_summary SET hs_amt = hs_amt - coalesce(OLD.hf_amt, 0), hs_entries = hs_entries - 1 "
        "WHERE %1; "
        "DELETE FROM hfile_summary WHERE hs_entries = 0 AND %1;").arg(sameFile.arg(QStringLiteral("OLD")));
    // Triggers left from a summary table that was dropped would write into
    // nothing; the new table gets its own.
    return QStringList{
               QStringLiteral("DROP TRIGGER IF EXISTS hfile_summary_insert"),
               QStringLiteral("DROP TRIGGER IF EXISTS hfile_summary_delete"),
               QStringLiteral("DROP TRIGGER IF EXISTS hfile_summary_update"),
           }
        + table
        + QStringList{
            QStringLiteral("CREATE TRIGGER hfile_summary_insert AFTER INSERT ON hfile BEGIN %1 END").arg(added),
            QStringLiteral("CREATE TRIGGER hfile_summary_delete AFTER DELETE ON hfile BEGIN %1 END").arg(removed),
            QStringLiteral("CREATE TRIGGER hfile_summary_update AFTER UPDATE ON hfile BEGIN %1 %2 END")
                .arg(removed, added),
        };
}

// A file's state against the bank (see FileStateStore): the triggers mark a
// written file modified inside the statement that changes it, and forget the
// state of a file whose last entry goes.
QStringList fileStateStatements(bool server)
{
    const QString table = QStringLiteral("CREATE TABLE file_state (fs_source TEXT NOT NULL, fs_fileno TEXT NOT NULL, "
                                         "fs_stage TEXT NOT NULL, fs_written TEXT, PRIMARY KEY (fs_source, fs_fileno))");
    // %1: the changed rows; on the server the statement's, on SQLite one row's.
    const QString changed = server
        ? QStringLiteral("UPDATE file_state SET fs_stage = 'modified' WHERE fs_source = 'current' "
                         "AND fs_stage = 'written' AND fs_fileno IN (SELECT mf_fileno FROM %1);")
        : QStringLiteral("UPDATE file_state SET fs_stage = 'modified' "
                         "WHERE fs_source = 'current' AND fs_fileno = %1.mf_fileno AND fs_stage = 'written';");
    // The last entry gone is the file gone: a number drawn again starts as a draft.
    const QString forgotten = server
        ? QStringLiteral("DELETE FROM file_state WHERE fs_source = '%1' "
                         "AND fs_fileno IN (SELECT %2_fileno FROM old_rows) "
                         "AND NOT EXISTS (SELECT 1 FROM %3 WHERE %2_fileno = file_state.fs_fileno);")
        : QStringLiteral("DELETE FROM file_state WHERE fs_source = '%1' AND fs_fileno = OLD.%2_fileno "
                         "AND NOT EXISTS (SELECT 1 FROM %3 WHERE %2_fileno = OLD.%2_fileno);");
    const QString forgottenCurrent = forgotten.arg(QStringLiteral("current"), QStringLiteral("mf"), QStringLiteral("mfile"));
    const QString forgottenHistory = forgotten.arg(QStringLiteral("history"), QStringLiteral("hf"), QStringLiteral("hfile"));
    const QString oldRows = server ? QStringLiteral("old_rows") : QStringLiteral("OLD");
    const QString newRows = server ? QStringLiteral("new_rows") : QStringLiteral("NEW");
    if (server) {
        const QString mfile = QStringLiteral("mfile");
        return QStringList{table}
            + serverTrigger(QStringLiteral("file_state_insert"), QStringLiteral("INSERT"), mfile, changed.arg(newRows))
            + serverTrigger(QStringLiteral("file_state_update"), QStringLiteral("UPDATE"), mfile,
                            changed.arg(oldRows) + changed.arg(newRows))
            + serverTrigger(QStringLiteral("file_state_delete"), QStringLiteral("DELETE"), mfile,
                            changed.arg(oldRows) + forgottenCurrent)
            + serverTrigger(QStringLiteral("file_state_history_delete"), QStringLiteral("DELETE"),
                            QStringLiteral("hfile"), forgottenHistory);
    }
    // Triggers left from a state table that was dropped would fail every
    // change of a file; the new table gets its own.
    return {
        QStringLiteral("DROP TRIGGER IF EXISTS file_state_insert"),
        QStringLiteral("DROP TRIGGER IF EXISTS file_state_update"),
        QStringLiteral("DROP TRIGGER IF EXISTS file_state_delete"),
        QStringLiteral("DROP TRIGGER IF EXISTS file_state_history_delete"),
        table,
        QStringLiteral("CREATE TRIGGER file_state_insert AFTER INSERT ON mfile BEGIN %1 END").arg(changed.arg(newRows)),
        QStringLiteral("CREATE TRIGGER file_state_update AFTER UPDATE ON mfile BEGIN %1 %2 END")
            .arg(changed.arg(oldRows), changed.arg(newRows)),
        QStringLiteral("CREATE TRIGGER file_state_delete AFTER DELETE ON mfile BEGIN %1 %2 END")
            .arg(changed.arg(oldRows), forgottenCurrent),
        QStringLiteral("CREATE TRIGGER file_state_history_delete AFTER DELETE ON hfile BEGIN %1 END")
            .arg(forgottenHistory),
    };
}

// A release of a file (a current file's number or a closed one's) by a
// second person, voided by the engine itself when anything its bank file is
// made of changes afterwards: an entry, a closed entry, an employee paid in it.
QStringList fileReleaseStatements(bool server)
{
    const QString table = QStringLiteral("CREATE TABLE file_release (rl_fileno TEXT NOT NULL PRIMARY KEY, "
                                         "rl_by TEXT NOT NULL, rl_at TEXT NOT NULL, rl_preparer TEXT)");
    const QString voidFiles = QStringLiteral("DELETE FROM file_release WHERE rl_fileno IN (%1);");
    const QString mfile = QStringLiteral("mfile");
    const QString employee = QStringLiteral("employee");
    if (server) {
        const QString ofEmployees =
            QStringLiteral("SELECT m.mf_fileno FROM mfile m JOIN old_rows o ON m.mf_id = o.em_id");
        return QStringList{table}
            + serverTrigger(QStringLiteral("file_release_void_insert"), QStringLiteral("INSERT"), mfile,
                            voidFiles.arg(QStringLiteral("SELECT mf_fileno FROM new_rows")))
            + serverTrigger(QStringLiteral("file_release_void_update"), QStringLiteral("UPDATE"), mfile,
                            voidFiles.arg(QStringLiteral("SELECT mf_fileno FROM old_rows UNION "
                                                         "SELECT mf_fileno FROM new_rows")))
            + serverTrigger(QStringLiteral("file_release_void_delete"), QStringLiteral("DELETE"), mfile,
                            voidFiles.arg(QStringLiteral("SELECT mf_fileno FROM old_rows")))
            + serverTrigger(QStringLiteral("file_release_void_history"), QStringLiteral("DELETE"),
                            QStringLiteral("hfile"), voidFiles.arg(QStringLiteral("SELECT hf_fileno FROM old_rows")))
            + serverTrigger(QStringLiteral("file_release_void_employee"), QStringLiteral("UPDATE"), employee,
                            voidFiles.arg(ofEmployees))
            + serverTrigger(QStringLiteral("file_release_void_employee_delete"), QStringLiteral("DELETE"), employee,
                            voidFiles.arg(ofEmployees));
    }
    const QString ofEmployee = QStringLiteral("SELECT mf_fileno FROM mfile WHERE mf_id = OLD.em_id");
    // A trigger left on another table when an older table of this name went is replaced.
    const auto trigger = [](const QString& name, const QString& change, const QString& on, const QString& body) {
        return QStringList{QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name),
                           QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4 END").arg(name, change, on, body)};
    };
    return QStringList{table}
        + trigger(QStringLiteral("file_release_void_insert"), QStringLiteral("INSERT"), mfile,
                  voidFiles.arg(QStringLiteral("NEW.mf_fileno")))
        + trigger(QStringLiteral("file_release_void_update"), QStringLiteral("UPDATE"), mfile,
                  voidFiles.arg(QStringLiteral("OLD.mf_fileno, NEW.mf_fileno")))
        + trigger(QStringLiteral("file_release_void_delete"), QStringLiteral("DELETE"), mfile,
                  voidFiles.arg(QStringLiteral("OLD.mf_fileno")))
        + trigger(QStringLiteral("file_release_void_history"), QStringLiteral("DELETE"), QStringLiteral("hfile"),
                  voidFiles.arg(QStringLiteral("OLD.hf_fileno")))
        + trigger(QStringLiteral("file_release_void_employee"), QStringLiteral("UPDATE"), employee,
                  voidFiles.arg(ofEmployee))
        + trigger(QStringLiteral("file_release_void_employee_delete"), QStringLiteral("DELETE"), employee,
                  voidFiles.arg(ofEmployee));
}

const QList<LaterTable>& laterTables()
{
    static const QList<LaterTable> tables{
        {QStringLiteral("diskfile_log"),
         {QStringLiteral("CREATE TABLE diskfile_log (dl_id INTEGER NOT NULL PRIMARY KEY, dl_written TEXT, "
                         "dl_mode TEXT, dl_filenos TEXT, dl_target TEXT, dl_records INTEGER, dl_total INTEGER, "
                         "dl_sha256 TEXT, dl_copy TEXT)")},
         {},
         {QStringLiteral("dl_id"), QStringLiteral("dl_records"), QStringLiteral("dl_total")}},
        {QStringLiteral("hfile_summary"), historySummaryStatements(false), historySummaryStatements(true),
         {QStringLiteral("hs_amt"), QStringLiteral("hs_entries")}, true},
        // The account and amount of every record a bank file sent, so a
        // second payment of the same money is seen whatever the file numbers.
        {QStringLiteral("diskfile_record"),
         {QStringLiteral("CREATE TABLE diskfile_record (dr_log INTEGER NOT NULL, dr_acno TEXT, dr_amt INTEGER)"),
          QStringLiteral("CREATE INDEX diskfile_record_log ON diskfile_record (dr_log)")},
         {},
         {QStringLiteral("dr_log"), QStringLiteral("dr_amt")}},
        {QStringLiteral("file_state"), fileStateStatements(false), fileStateStatements(true)},
        // The company's own settings every clerk of it works by (the window
        // of the resend rule).
        {QStringLiteral("company_option"),
         {QStringLiteral("CREATE TABLE company_option (co_key TEXT NOT NULL PRIMARY KEY, co_value TEXT)")}},
        // Who changed what: one row per change, in the change's own transaction.
        {QStringLiteral("audit"),
         {QStringLiteral("CREATE TABLE audit (au_id INTEGER NOT NULL PRIMARY KEY, au_time TEXT NOT NULL, "
                         "au_user TEXT, au_action TEXT NOT NULL, au_key TEXT, au_detail TEXT, "
                         "au_old_amt INTEGER, au_new_amt INTEGER)"),
          QStringLiteral("CREATE INDEX audit_time ON audit (au_time)")},
         {},
         {QStringLiteral("au_id"), QStringLiteral("au_old_amt"), QStringLiteral("au_new_amt")}},
        {QStringLiteral("file_release"), fileReleaseStatements(false), fileReleaseStatements(true)},
    };
    return tables;
}

// The unique keys of the entries: a number given twice at the same moment
// is refused by the engine instead of merging two files into one.
struct UniqueKey {
    QString name;
    QString table;
    QString fileColumn;
    QString seqColumn;

    QString statement() const
    {
        return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3, %4)").arg(name, table, fileColumn, seqColumn);
    }
};

const QList<UniqueKey>& uniqueKeys()
{
    static const QList<UniqueKey> keys{
        {QStringLiteral("mfile_entry"), QStringLiteral("mfile"), QStringLiteral("mf_fileno"),
         QStringLiteral("mf_seqno")},
        {QStringLiteral("hfile_entry"), QStringLiteral("hfile"), QStringLiteral("hf_fileno"),
         QStringLiteral("hf_seqno")},
    };
    return keys;
}

// Indexes that came after the first company files: a file's entries in
// the grid's order (employee number, then sequence number), so that the
// grid, the bank file and the register read a file of thousands of entries
// in order instead of sorting it at every opening.
struct LaterIndex {
    QString name;
    QString statement;
};

const QList<LaterIndex>& laterIndexes()
{
    static const QList<LaterIndex> indexes{
        {QStringLiteral("mfile_employee_order"),
         QStringLiteral("CREATE INDEX mfile_employee_order ON mfile (mf_fileno, mf_id, mf_seqno)")},
    };
    return indexes;
}

// The tables of the first company files.
QStringList baseStatements()
{
    // employee's columns stay in this order: the import inserts by position.
    return {
        QStringLiteral("CREATE TABLE employee (em_id TEXT NOT NULL PRIMARY KEY, em_name TEXT, em_acno TEXT)"),
        QStringLiteral("CREATE TABLE mfile (mf_seqno TEXT, mf_id TEXT, mf_amt INTEGER, mf_memo TEXT, "
                       "mf_fileno TEXT, mf_description TEXT)"),
        QStringLiteral("CREATE TABLE hfile (hf_date TEXT, hf_fileno TEXT, hf_seqno TEXT, hf_id TEXT, "
                       "hf_name TEXT, hf_acno TEXT, hf_amt INTEGER, hf_memo TEXT, hf_description TEXT)"),
        QStringLiteral("CREATE INDEX hfile_fileno ON hfile (hf_fileno)"),
        QStringLiteral("CREATE INDEX hfile_date ON hfile (hf_date)"),
    };
}

// The company tables, the later ones and the unique keys, as this engine
// writes them: the server with its own triggers and 64-bit whole numbers.
QStringList statementsFor(const QSqlDatabase& db)
{
    if (!Engine::isServer(db))
        return Schema::statements();
    QStringList all;
    for (const QString& statement : baseStatements())
        all << Engine::tableDefinition(db, statement);
    for (const LaterTable& table : laterTables()) {
        for (const QString& statement : table.statementsOn(db))
            all << Engine::tableDefinition(db, statement);
    }
    for (const UniqueKey& key : uniqueKeys())
        all << key.statement();
    for (const LaterIndex& index : laterIndexes())
        all << index.statement;
    return all;
}

} // namespace

QStringList Schema::statements()
{
    QStringList all = baseStatements();
    for (const LaterTable& table : laterTables())
        all += table.statements;
    for (const UniqueKey& key : uniqueKeys())
        all << key.statement();
    for (const LaterIndex& index : laterIndexes())
        all << index.statement;
    return all;
}

void Schema::addServerCompany(QSqlDatabase& db, const QString& schema)
{
    Sql::exec(db, QStringLiteral("CREATE SCHEMA %1").arg(Engine::quotedSchema(db, schema)));
    Engine::useCompanySchema(db, schema);
    for (const QString& statement : statementsFor(db))
        Sql::exec(db, statement);
    CompanyRights::setUpCompany(db, schema);
}

void Schema::dropServerCompany(QSqlDatabase& db, const QString& schema)
{
    // Without the server's notice of every table dropped on the clerk's screen.
    Sql::exec(db, QStringLiteral("SET LOCAL client_min_messages TO warning"));
    // Its roles' rights go with its tables; the roles after them.
    Sql::exec(db, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Engine::quotedSchema(db, schema)));
    CompanyRights::dropRolesOfDroppedCompanies(db);
}

void Schema::addCompanyList(QSqlDatabase& db)
{
    // Without the server's notice that the list is there already.
    Sql::exec(db, QStringLiteral("SET LOCAL client_min_messages TO warning"));
    // The numbers i shift down on a removal, one row after another: their
    // key is checked at the commit, when they are all in place.
    Sql::exec(db, QStringLiteral(
                      "CREATE TABLE IF NOT EXISTS public.company_list (cl_index INTEGER NOT NULL, "
                      "cl_name TEXT NOT NULL DEFAULT '', cl_addr TEXT NOT NULL DEFAULT '', "
                      "cl_tel TEXT NOT NULL DEFAULT '', cl_memo TEXT NOT NULL DEFAULT '', "
                      "cl_schema TEXT NOT NULL UNIQUE, "
                      "CONSTRAINT company_list_index PRIMARY KEY (cl_index) DEFERRABLE INITIALLY DEFERRED)"));
    Sql::exec(db, QStringLiteral("CREATE SEQUENCE IF NOT EXISTS public.company_schema_number"));
    // Once, by the login that sets the office up (or brings an office of an
    // older version up to date): the list's rights.
    if (!CompanyRights::isOfficeSetUp(db))
        CompanyRights::setUpOffice(db);
}

QList<Schema::CompanyTable> Schema::companyTables()
{
    QList<CompanyTable> tables{{QStringLiteral("employee"), {}},
                               {QStringLiteral("mfile"), {QStringLiteral("mf_amt")}},
                               {QStringLiteral("hfile"), {QStringLiteral("hf_amt")}}};
    for (const LaterTable& table : laterTables())
        tables << CompanyTable{table.name, table.sums, table.derived};
    return tables;
}


namespace {

// What a company lacks of the current tables and keys.
struct Missing {
    QList<LaterTable> tables;
    QList<UniqueKey> keys;
    QList<LaterIndex> indexes;

    bool isEmpty() const { return tables.isEmpty() && keys.isEmpty() && indexes.isEmpty(); }
};

Missing missingFrom(const QSqlDatabase& db, const Engine::Catalogue& present)
{
    Missing missing;
    for (const LaterTable& table : laterTables()) {
        if (!present.tables.contains(table.name, Qt::CaseInsensitive))
            missing.tables << table;
    }
    for (const UniqueKey& key : uniqueKeys()) {
        if (!present.indexes.contains(key.name, Qt::CaseInsensitive))
            missing.keys << key;
    }
    // Only speed hangs on these. On a server an index is its table owner's
    // to add, and a clerk's opening must neither fail nor wait for one.
    for (const LaterIndex& index : laterIndexes()) {
        if (!Engine::isServer(db) && !present.indexes.contains(index.name, Qt::CaseInsensitive))
            missing.indexes << index;
    }
    return missing;
}

// The first number the entries of key's table hold twice; empty when none.
QString doubledNumber(const QSqlDatabase& db, const UniqueKey& key)
{
    return Sql::scalar(db, QStringLiteral("SELECT %1 FROM %2 GROUP BY %1, %3 HAVING count(*) > 1 ORDER BY %1")
                               .arg(key.fileColumn, key.table, key.seqColumn))
        .toString();
}

} // namespace

Schema::Upgrade Schema::bringUpToDate(QSqlDatabase& db, const Engine::Catalogue& present)
{
    const Missing seen = missingFrom(db, present);
    if (seen.isEmpty())
        return {};
    // On an office's server only its admin makes tables; a clerk's company
    // without them could not work, one without a key still can.
    if (!CompanyRights::isAdmin(db)) {
        if (!seen.tables.isEmpty())
            throw Failure(DbTexts::olderCompany.arg(Engine::companyName(db)));
        return {};
    }
    TransactionGuard transaction(db);
    // Another program may have opened the file first and added them: what
    // is missing is read again under the write lock.
    Engine::lockSeries(db, QStringLiteral("schema"));
    const Missing missing = missingFrom(db, Engine::catalogue(db));
    Upgrade upgrade;
    for (const LaterTable& table : missing.tables) {
        for (const QString& statement : table.statementsOn(db))
            Sql::exec(db, Engine::tableDefinition(db, statement));
        upgrade.added << table.name;
    }
    for (const UniqueKey& key : missing.keys) {
        // Older files may hold two entries under one number (two closings
        // that drew the same history number): sorting them out is for the
        // clerk, so the file opens without that key and init names it.
        if (const QString fileno = doubledNumber(db, key); !fileno.isEmpty()) {
            upgrade.refusedKey = QStringLiteral("%1 的檔案 %2 有重複的序號，無法加上唯一索引 %3。")
                                     .arg(Engine::companyName(db), fileno, key.name);
            continue;
        }
        Sql::exec(db, key.statement());
        upgrade.added << key.name;
    }
    for (const LaterIndex& index : missing.indexes) {
        Sql::exec(db, index.statement);
        upgrade.added << index.name;
    }
    // On a server the company's roles get their rights on the new tables too.
    if (!missing.tables.isEmpty())
        CompanyRights::coverNewTables(db);
    transaction.commit();
    return upgrade;
}

QStringList Schema::requiredTables()
{
    return {QStringLiteral("employee"), QStringLiteral("mfile"), QStringLiteral("hfile")};
}

QStringList Schema::missingTables(const QSqlDatabase& db)
{
    return missingTables(Engine::catalogue(db));
}

QStringList Schema::missingTables(const Engine::Catalogue& present)
{
    QStringList missing;
    for (const QString& table : requiredTables()) {
        if (!present.tables.contains(table, Qt::CaseInsensitive))
            missing << table;
    }
    return missing;
}

void Schema::createDatabaseFile(const QString& path)
{
    StagedFile staged = StagedFile::produce(path, [&](const QString& partial) {
        const QString name = QStringLiteral("schema-") + QUuid::createUuid().toString();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(partial);
        bool ok = db.open();
        QString reason = db.lastError().text();
        if (ok) {
            try {
                Sql::exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
                db.transaction();
                for (const QString& statement : statements())
                    Sql::exec(db, statement);
                ok = db.commit();
                reason = db.lastError().text();
            } catch (const Failure& failure) {
                ok = false;
                reason = failure.message();
            }
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        if (!ok)
            throw SystemFailure(QStringLiteral("無法建立資料庫 %1：%2").arg(path, reason));
    });
    staged.putInPlace();
}
