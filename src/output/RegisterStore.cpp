/*
 * Loads the register of one transfer file. The two public methods differ only in their SQL: each
 * hands read a pair of statements, one for the lines and one for the distinct employees, both
 * taking the file number as their single value. The history statement renames its columns, but
 * read goes by position, so the column order is what must agree.
 */
#include "output/RegisterStore.h"

#include "db/Sql.h"
#include "output/registerTexts.h"
#include "platform/Failure.h"
#include "platform/FieldLimits.h"

#include <QSqlQuery>

qint64 RegisterData::total() const
{
    qint64 sum = 0;
    for (const RegisterRow& row : rows) {
        const auto next = FieldLimits::checkedAdd(sum, row.amount.toLongLong());
        if (!next)
            throw Failure(RegisterTexts::totalOverflow);
        sum = *next;
    }
    return sum;
}

// Both statements need the same conditions; otherwise the head count would cover employees whose
// lines are not printed. The outer join keeps entries whose employee row is gone.
RegisterData RegisterStore::currentFile(const QString& fileno) const
{
    return read(QStringLiteral("SELECT mf_id, em_name, em_acno, mf_amt, mf_memo "
                               "FROM mfile LEFT OUTER JOIN employee ON mfile.mf_id = employee.em_id "
                               "WHERE mf_fileno = ? AND mf_amt <> 0 ORDER BY mfile.mf_id"),
                QStringLiteral("SELECT mf_id "
                               "FROM mfile LEFT OUTER JOIN employee ON mfile.mf_id = employee.em_id "
                               "WHERE mf_fileno = ? AND mf_amt <> 0 GROUP BY mfile.mf_id"),
                fileno);
}

RegisterData RegisterStore::historyFile(const QString& hfileno) const
{
    return read(QStringLiteral("SELECT hf_id AS mf_id, hf_name AS em_name, hf_acno AS em_acno, "
                               "hf_amt AS mf_amt, hf_memo AS mf_memo "
                               "FROM hfile WHERE hf_fileno = ? ORDER BY hf_id"),
                QStringLiteral("SELECT hf_id FROM hfile WHERE hf_fileno = ? GROUP BY hf_id"),
                hfileno);
}

RegisterData RegisterStore::read(const QString& entries, const QString& employees, const QString& key) const
{
    RegisterData data;
    QSqlQuery rows = Sql::exec(m_db, entries, {key});
    while (rows.next()) {
        data.rows << RegisterRow{rows.value(0).toString(), rows.value(1), rows.value(2),
                                 rows.value(3), rows.value(4)};
    }
    // The head count is known before anything is painted.
    QSqlQuery distinct = Sql::exec(m_db, employees, {key});
    // Grouping leaves one row per employee, so an employee with three entries adds 1.
    while (distinct.next())
        ++data.headCount;
    data.total();  // a total past 64 bits is refused before anything is painted
    return data;
}
