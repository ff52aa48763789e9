#pragma once

#include "platform/Clock.h"
#include "platform/Failure.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

// A usage error: wrong or missing arguments. The batch tool exits 2.
class UsageError : public Failure {
public:
    using Failure::Failure;
};

// The arguments of one command: options "--name value", flags "--name" and
// positionals, taken out one by one; finish() refuses anything left over.
class CliArgs {
public:
    explicit CliArgs(QStringList args) : m_args(std::move(args)) {}

    std::optional<QString> option(const QString& name);
    QStringList options(const QString& name);  // every occurrence
    bool flag(const QString& name);
    // Which of the two flags was given; exactly one must be.
    bool firstOf(const QString& first, const QString& second);
    // A required option.
    QString requiredOption(const QString& name, const QString& what);
    QString positional(const QString& what);   // required
    std::optional<QString> optionalPositional();
    QStringList remainingPositionals();
    void finish() const;

private:
    QStringList m_args;
};

// What every command works on.
struct CliContext {
    QString folder;   // the program folder
    int company = 0;  // the company index
    QDate today;      // --date, or the real day
    QTextStream& out;
    QTextStream& err;

    QString databaseFileName() const;
    // The day of --date at the moment of the run: dated rules act on the day
    // asked for, and records of one day keep their order.
    FixedClock clock() const { return FixedClock(QDateTime(today, QTime::currentTime())); }
    QString strConn() const;
};
