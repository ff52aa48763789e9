#pragma once

#include "output/DiskFileWriter.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// Who a run pays: the employee, his account and the amount.
struct Payee {
    QString id;
    QString name;
    QString account;
    qint64 amount = 0;
};

// The company's last bank file: when, its total and its records.
struct LastBankFile {
    QDateTime written;
    qint64 total = 0;
    QList<Payee> records;  // account and amount only
};

// What the review of a run reads. Statements throw Failure.
class RunReviewStore {
public:
    explicit RunReviewStore(const QSqlDatabase& db) : m_db(db) {}

    // The entries the bank file of these files pays: the non-zero ones of
    // current files, every one of history files.
    QList<Payee> payees(DiskFileSource source, const QStringList& filenos) const;
    std::optional<LastBankFile> lastBankFile() const;
    // The entries of the newest closed runs, oldest run first.
    QList<Payee> recentHistory(int runs) const;
    // The employee whose account this is now, if any.
    std::optional<Payee> employeeWithAccount(const QString& account) const;

private:
    QSqlDatabase m_db;
};
