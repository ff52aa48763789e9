/*
 * Reads what the review compares, from the entry, history, employee and bank file log tables. The
 * queries for people and amounts go through payeesOf(), which reads by position, so each must
 * select id, name, account and amount in that order, with a constant where it has no such column.
 * File numbers are bound as values, not written into the statement.
 */
#include "output/RunReviewStore.h"

#include "db/Sql.h"
#include "output/DiskFileLog.h"

namespace {

// Gives "?,?,?" for 3 and an empty string for 0; the count must equal the number of values bound.
QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(u',');
}

QVariantList values(const QStringList& texts)
{
    QVariantList list;
    for (const QString& text : texts)
        list << text;
    return list;
}

QList<Payee> payeesOf(const QSqlDatabase& db, const QString& statement, const QVariantList& bound)
{
    QList<Payee> payees;
    Sql::Rows rows(db, statement, bound);
    while (rows.next())
        payees << Payee{rows.text(0), rows.text(1), rows.text(2), rows.value(3).toLongLong()};
    return payees;
}

} // namespace

QList<Payee> RunReviewStore::payees(DiskFileSource source, const QStringList& filenos) const
{
    const QString in = placeholders(filenos.size());
    // Current entries take name and account from the employee table as it stands now, while
    // history rows carry their own. The left join keeps an entry whose employee row is missing,
    // with both fields null.
    if (source == DiskFileSource::Current)
        return payeesOf(m_db,
                        QStringLiteral("SELECT mf_id, em_name, em_acno, mf_amt FROM mfile LEFT JOIN employee "
                                       "ON em_id = mf_id WHERE mf_fileno IN (%1) AND mf_amt <> 0")
                            .arg(in),
                        values(filenos));
    return payeesOf(m_db,
                    QStringLiteral("SELECT hf_id, hf_name, hf_acno, hf_amt FROM hfile WHERE hf_fileno IN (%1)").arg(in),
                    values(filenos));
}

std::optional<LastBankFile> RunReviewStore::lastBankFile() const
{
    // The last file is the one with the highest log id, not the latest time.
    Sql::Rows last(m_db, QStringLiteral("SELECT dl_id, dl_written, dl_total FROM diskfile_log "
                                        "ORDER BY dl_id DESC LIMIT 1"));
    if (!last.next())
        return std::nullopt;
    LastBankFile file{QDateTime::fromString(last.text(1), Qt::ISODate), last.value(2).toLongLong(), {}};
    file.records = payeesOf(
        m_db, QStringLiteral("SELECT '', '', dr_acno, dr_amt FROM diskfile_record WHERE dr_log = ?"), {last.value(0)});
    return file;
}

// The rising order of the second query is needed for more than speed: RecentRuns lets later rows
// replace earlier ones, so a falling order would leave it with the oldest accounts.
QList<Payee> RunReviewStore::recentHistory(int runs) const
{
    QVariantList newest;
    // DISTINCT makes the limit count files rather than their rows; the highest numbers are taken
    // as the newest.
    Sql::Rows files(m_db, QStringLiteral("SELECT DISTINCT hf_fileno FROM hfile ORDER BY hf_fileno DESC LIMIT ?"),
                    {runs});
    while (files.next())
        newest << files.value(0);
    if (newest.isEmpty())
        return {};
    // In the order the rows were written: the engine then steps from one
    // row to the next instead of seeking each from the top (half the work).
    return payeesOf(m_db,
                    QStringLiteral("SELECT hf_id, hf_name, hf_acno, hf_amt FROM hfile WHERE hf_fileno IN (%1) "
                                   "ORDER BY hf_fileno")
                        .arg(placeholders(newest.size())),
                    newest);
}

// If several employees have the account, the first row returned is used. The amount is a constant
// 0.
std::optional<Payee> RunReviewStore::employeeWithAccount(const QString& account) const
{
    const QList<Payee> found =
        payeesOf(m_db, QStringLiteral("SELECT em_id, em_name, em_acno, 0 FROM employee WHERE em_acno = ?"), {account});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}
