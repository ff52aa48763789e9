/*
 * Keeps the rows of public.company_list and the schema behind each of them in step. Reads find a
 * company by its place in cl_index order, while changes match cl_index itself; the two agree for a
 * login that sees every row. Numbers run from 0 without gaps: add() relies on this to take count()
 * as the next number, and remove() restores it by shifting the later rows. The writing methods
 * depend on the caller's transaction and on lock() having been called in it.
 */
#include "folder/CompanyList.h"

#include "db/Engine.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "folder/texts.h"
#include "platform/Failure.h"

#include <QSqlQuery>

namespace {
// The column order is a contract: valuesOf() binds in it and the readers take columns 0 to 3 in
// it. Inside the class this name is hidden by the method and parameters of the same name, hence
// ::details there.
const QString details = QStringLiteral("cl_name, cl_addr, cl_tel, cl_memo");

// An empty detail is stored empty, never as NULL (an empty QString binds as NULL).
QVariantList valuesOf(const CompanyDetails& details)
{
    QVariantList values;
    for (const QString* value : {&details.name, &details.addr, &details.tel, &details.memo})
        values << (value->isNull() ? QStringLiteral("") : *value);
    return values;
}
} // namespace

CompanyList::CompanyList(QSqlDatabase& db) : m_db(db)
{
}

bool CompanyList::exists() const
{
    // to_regclass() gives NULL for a missing table instead of an error, so this can be asked of a
    // database without the list.
    return Sql::scalar(m_db, QStringLiteral("SELECT to_regclass('public.company_list') IS NOT NULL")).toBool();
}

int CompanyList::count() const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM public.company_list")).toInt();
}

std::optional<CompanyDetails> CompanyList::details(int index) const
{
    // PostgreSQL refuses a negative OFFSET with an error; here it simply means no such company.
    if (index < 0)
        return std::nullopt;
    // The offset counts only rows this login can see: if those are numbers 2 and 5, index 1 gives
    // company 5.
    QSqlQuery row = Sql::exec(
        m_db, QStringLiteral("SELECT %1 FROM public.company_list ORDER BY cl_index LIMIT 1 OFFSET ?").arg(::details),
        {index});
    if (!row.next())
        return std::nullopt;
    return CompanyDetails{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                          row.value(3).toString()};
}

QList<ListedCompany> CompanyList::all() const
{
    QSqlQuery rows = Sql::exec(
        m_db, QStringLiteral("SELECT %1, cl_schema FROM public.company_list ORDER BY cl_index").arg(::details));
    QList<ListedCompany> companies;
    while (rows.next())
        companies.append({{rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                           rows.value(3).toString()},
                          rows.value(4).toString()});
    return companies;
}

QString CompanyList::schemaOf(int index) const
{
    if (index < 0)
        return QString();
    return Sql::scalar(m_db, QStringLiteral("SELECT cl_schema FROM public.company_list ORDER BY cl_index LIMIT 1 OFFSET ?"),
                       {index})
        .toString();
}

void CompanyList::lock()
{
    // One key for the whole list, so even its making waits its turn.
    Sql::exec(m_db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('ravarivo.company_list'))"));
}

bool CompanyList::setUp(const CompanyDetails& first)
{
    Schema::addCompanyList(m_db);
    // A list that already has a company is left as it is, and the details passed in are not used.
    if (count() > 0)
        return false;
    add(first, QStringLiteral("ravarivo0"));
    return true;
}

void CompanyList::setDetails(int index, const CompanyDetails& details)
{
    // An UPDATE that matches no row is no error in SQL, so the affected row count is what reveals
    // a missing company. The index is appended last because its placeholder stands in the WHERE
    // clause.
    const QSqlQuery updated = Sql::exec(
        m_db,
        QStringLiteral("UPDATE public.company_list SET cl_name = ?, cl_addr = ?, cl_tel = ?, cl_memo = ? "
                       "WHERE cl_index = ?"),
        valuesOf(details) << index);
    if (updated.numRowsAffected() != 1)
        throw Failure(FolderTexts::noSuchCompany.arg(index).arg(count()));
}

int CompanyList::add(const CompanyDetails& details, const QString& wantedSchema)
{
    // With companies 0, 1 and 2 the count is 3, which is the new number. Without the lock two
    // clerks could both read 3.
    const int index = count();
    const QString schema = unusedSchema(wantedSchema);
    Schema::addServerCompany(m_db, schema);
    insert(index, details, schema);
    return index;
}

void CompanyList::remove(int index)
{
    // Fetched first, since the row deleted below is the only place here that names the schema.
    const QString schema = schemaOf(index);
    if (schema.isEmpty())
        throw Failure(FolderTexts::noSuchCompany.arg(index).arg(count()));
    // Asked before anything is dropped, so a refusal leaves both schema and row in place.
    if (!Engine::takeCompany(m_db, schema))
        throw Failure(FolderTexts::cannotRemoveOpen);
    Schema::dropServerCompany(m_db, schema);
    Sql::exec(m_db, QStringLiteral("DELETE FROM public.company_list WHERE cl_index = ?"), {index});
    // Removing 1 from 0 to 3 turns 2 into 1 and 3 into 2, so the numbers have no gap again.
    Sql::exec(m_db, QStringLiteral("UPDATE public.company_list SET cl_index = cl_index - 1 WHERE cl_index > ?"),
              {index});
}

QString CompanyList::unusedSchema(const QString& wanted)
{
    // A name another clerk's window still holds must not come back as a
    // new company: only names no schema and no row has ever had are taken,
    // and the sequence never draws a number twice.
    QString name = wanted;
    // An empty wish goes straight to the sequence, and a drawn name is tested like a wished one
    // until a free name is found. nextval() is not undone by a rollback, so an abandoned company
    // leaves a gap in these names.
    while (name.isEmpty()
           || Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = ?"), {name}).toInt()
               > 0) {
        name = QStringLiteral("company")
            + Sql::scalar(m_db, QStringLiteral("SELECT nextval('public.company_schema_number')")).toString();
    }
    return name;
}

void CompanyList::insert(int index, const CompanyDetails& details, const QString& schema)
{
    // Six placeholders in order: the number, the four details, the schema.
    Sql::exec(m_db,
              QStringLiteral("INSERT INTO public.company_list (cl_index, %1, cl_schema) VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(::details),
              QVariantList{index} + valuesOf(details) << schema);
}
