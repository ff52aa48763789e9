#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// One printed line of the register. Values stay as the database gave them:
// an entry whose employee was removed has null name and account.
struct RegisterRow {
    QString id;
    QVariant name;
    QVariant acno;
    QVariant amount;
    QVariant memo;
};

// What the register prints: its lines in employee ID order and the number
// of distinct employees among them.
struct RegisterData {
    QList<RegisterRow> rows;
    int headCount = 0;

    qint64 total() const;  // a sum past 64 bits is a Failure
};

// Reads the register of one transfer file, current or cut off. Reads only.
class RegisterStore {
public:
    explicit RegisterStore(const QSqlDatabase& db) : m_db(db) {}

    // The entries of an open file with an amount other than 0, with the
    // employees' present names and account numbers.
    RegisterData currentFile(const QString& fileno) const;
    // The entries of a history file with the names and accounts kept at cut-off.
    RegisterData historyFile(const QString& hfileno) const;

private:
    RegisterData read(const QString& entries, const QString& employees, const QString& key) const;

    QSqlDatabase m_db;
};
