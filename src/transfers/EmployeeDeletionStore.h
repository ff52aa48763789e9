#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <QString>

// The delete command's employee deletions. Transfer entries stay: in their
// files the removed employees show with empty name and account.
class EmployeeDeletionStore {
public:
    explicit EmployeeDeletionStore(QSqlDatabase& db);

    // False when there was no such employee. The number is looked up as
    // stored, with ’ for a typed '.
    bool removeOne(const QString& id);
    // The whole table in one statement; the number removed.
    int removeAll();
    // The current files that pay each employee (an amount other than 0),
    // by number as stored; employees paid in none are left out.
    QMap<QString, QStringList> currentFilesPaying() const;

private:
    QSqlDatabase& m_db;
};
