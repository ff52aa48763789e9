#pragma once

#include <QSqlDatabase>
#include <QString>

// A whole-number setting of the company, kept in its company_option table so
// every clerk of the company works by the same value; a company file without
// the table has the default.
struct CompanyOption {
    QString key;
    int fallback;
    int least;
    int most;
    QString refused;  // %1 least, %2 most

    // The value kept, or the default when it is missing or out of range.
    int of(const QSqlDatabase& db) const;
    // Refuses a value out of range (Failure); recorded in the audit.
    void set(const QSqlDatabase& db, int value) const;
};
