/*
 * Asks before employees who are still paid leave the list, then hands the deletion to
 * EmployeeDeletionStore. Both deletions go through confirmed(), which takes the absence of a
 * question as a yes, and both set up the audit overrides before the statement runs. The question
 * is built from the current files' payments and changes nothing itself.
 */
#include "transfers/EmployeeDeletion.h"

#include "db/AuditTrail.h"
#include "db/FixQuotes.h"
#include "platform/SharedTexts.h"
#include "settings/Backups.h"
#include "transfers/EmployeeDeletionStore.h"
#include "transfers/texts.h"

namespace {

constexpr int namedAtMost = 5;

// With 7 items the text names the first 5 and gives the number 7; with 5 or fewer it is the plain
// list and many is not used.
QString listed(const QStringList& items, const QString& many)
{
    const QString first = items.mid(0, namedAtMost).join(QStringLiteral("、"));
    return items.size() > namedAtMost ? many.arg(first).arg(items.size()) : first;
}

bool confirmed(QSqlDatabase& db, const QStringList& leaving, Questions& questions)
{
    const auto question = EmployeeDeletion::stillPaidQuestion(db, leaving);
    return !question || questions.confirm(*question);
}

} // namespace

std::optional<Question> EmployeeDeletion::stillPaidQuestion(QSqlDatabase& db, const QStringList& leaving)
{
    using namespace TransferTexts;
    const QMap<QString, QStringList> paying = EmployeeDeletionStore(db).currentFilesPaying();
    QStringList employees;
    QStringList files;
    for (const QString& id : leaving) {
        if (!paying.contains(id))
            continue;
        employees << id;
        // Two employees paid in the same file must not name it twice.
        for (const QString& fileno : paying.value(id))
            if (!files.contains(fileno))
                files << fileno;
    }
    if (employees.isEmpty())
        return std::nullopt;
    files.sort();
    // A short list of employees has a sentence of its own, which listed() would not put around the
    // names.
    const QString who = employees.size() > namedAtMost ? listed(employees, manyEmployees)
                                                       : someEmployees.arg(employees.join(QStringLiteral("、")));
    const QString where = listed(files, manyFiles);
    return Question{QStringLiteral("force"), StillPaidSure.arg(who, where), SharedTexts::warningTitle, true,
                    StillPaidRefused.arg(who, where)};
}

std::optional<int> EmployeeDeletion::removeAll(const QString& programFolder, QSqlDatabase& db, const Clock& clock,
                                               Questions& questions)
{
    // Employees paid in no current file are absent from these keys; they would add nothing to the
    // question.
    if (!confirmed(db, EmployeeDeletionStore(db).currentFilesPaying().keys(), questions))
        return std::nullopt;
    Backups(programFolder, clock).makeAutomatic();
    const AuditOverrides overrides(db, questions.overrides());
    return EmployeeDeletionStore(db).removeAll();
}

std::optional<bool> EmployeeDeletion::removeOne(QSqlDatabase& db, const QString& id, Questions& questions)
{
    // The payments are keyed by the number as stored, so the typed one is converted before the
    // lookup.
    if (!confirmed(db, {FixQuotes(id)}, questions))
        return std::nullopt;
    const AuditOverrides overrides(db, questions.overrides());
    return EmployeeDeletionStore(db).removeOne(id);
}
