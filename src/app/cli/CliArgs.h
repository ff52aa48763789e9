#pragma once

#include "app/cli/CliTable.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/Refusal.h"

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

// A refusal of the core ends the command: a value longer than its field
// takes as a usage error, any other as a Failure.
void refuseIf(const std::optional<Refusal>& refusal);

// The arguments of one command: options "--name value" or "--name=value",
// flags "--name" and positionals, taken out one by one; finish() refuses
// anything left over.
class CliArgs {
public:
    explicit CliArgs(QStringList args);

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
    CliStyle style = CliStyle::Plain;

    QString databaseFileName() const;
    // The day of --date at the moment of the run: dated rules act on the day
    // asked for, and records of one day keep their order.
    FixedClock clock() const { return FixedClock(QDateTime(today, QTime::currentTime())); }
    QString strConn() const;
    // "-" for a file: the tool's standard input or output.
    static bool isStandardStream(const QString& path) { return path == u"-"; }
    // Bytes of a file's content on stdout, after what was printed before.
    void writeOut(const QByteArray& bytes) const;
    static QByteArray readStandardInput();
    CliTable table(QStringList columns, bool hasFigures = false) const
    {
        return CliTable(out, style, std::move(columns), hasFigures);
    }
};

// The answer of a command that prints one value (a new number, a count).
void printValue(const CliContext& context, const QString& name, const CliValue& value);
