#pragma once

#include <QSqlDatabase>

// The company's window of the resend rule: how many days (today counted)
// a bank file's bytes and records count as possibly paid again. Kept in the
// company's company_option table, so every clerk of the company works by
// the same window; a company file without the table has the default.
namespace ResendDays {
constexpr int kLeast = 1;
constexpr int kMost = 60;

int of(const QSqlDatabase& db);
// Refuses a number outside kLeast..kMost (Failure); recorded in the audit.
void set(const QSqlDatabase& db, int days);
}
