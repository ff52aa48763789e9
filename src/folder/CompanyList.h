#pragma once

#include "folder/CompanyStore.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The office's shared company list on a server: one row per company in
// public.company_list with its number i (from 0, as the registry's "cmp" + i),
// its four details and the name of its schema. A schema's name never changes
// and is never given twice: a removal shifts the numbers of the later
// companies, not their schemas, so a clerk who has one of them open goes on
// writing into his own company. Statements throw Failure.
//
// The server shows each login only the companies it has rights to
// (CompanyRights): a login's numbers are the places of its companies in the
// list, which for an admin, who sees them all, are the numbers themselves.
class CompanyList {
public:
    explicit CompanyList(QSqlDatabase& db);

    // Whether the office's database holds the list at all.
    bool exists() const;
    int count() const;
    std::optional<CompanyDetails> details(int index) const;
    QList<ListedCompany> all() const;  // by number
    // The schema of company index; empty when there is no such company.
    QString schemaOf(int index) const;

    // The rest run inside the caller's open transaction. lock() first: it
    // waits until no other clerk sets up the list or adds, removes or
    // changes a company, and holds that until the transaction ends.
    void lock();
    // Makes the list when missing, and its first company with its schema
    // when it has none; true when it made that company.
    bool setUp(const CompanyDetails& first);
    // Refuses an index with no company.
    void setDetails(int index, const CompanyDetails& details);
    // A new company after the last, in a schema of its own (named
    // wantedSchema when no schema has that name yet); its index.
    int add(const CompanyDetails& details, const QString& wantedSchema = {});
    // Drops the company's schema and row; every later company moves one
    // number down. Refused while another clerk has the company open.
    void remove(int index);

private:
    // Companies set up from a folder keep the folder's name for their
    // database as the first name of their schema; later ones are numbered
    // from the list's own sequence, never reusing a name.
    QString unusedSchema(const QString& wanted);
    void insert(int index, const CompanyDetails& details, const QString& schema);

    QSqlDatabase& m_db;
};
