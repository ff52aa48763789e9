#pragma once

#include <QSqlDatabase>

// Begins a transaction and rolls it back when it goes out of scope without
// commit(): a multi-step change lands whole or not at all. On SQLite the
// write lock is taken at the start (BEGIN IMMEDIATE), so a second program
// waits the busy time there instead of failing half-way, and a day's
// numbering cannot race.
class TransactionGuard {
public:
    explicit TransactionGuard(QSqlDatabase& db);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();

private:
    QSqlDatabase& m_db;
    bool m_open = false;
};
