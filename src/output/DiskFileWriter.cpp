#include "output/DiskFileWriter.h"

#include "db/Engine.h"
#include "db/EngineFailure.h"
#include "db/Sql.h"
#include "employees/AccountNumber.h"
#include "output/diskTexts.h"
#include "platform/Failure.h"
#include "platform/WholeFile.h"

#include <QSet>
#include <QVariantList>

namespace {

constexpr int kKeyLength = 10;

// "(?,?,...)" with one bound value per chosen file number.
QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return u'(' + marks.join(u',') + u')';
}

QVariantList keyValues(const QStringList& filenos)
{
    QVariantList values;
    for (const QString& fileno : filenos)
        values << fileno.left(kKeyLength);
    return values;
}

// Columns: file number, employee number, amount, memo, account, name.
QList<DiskEntry> readEntries(const QSqlDatabase& db, const QString& statement, const QStringList& filenos)
{
    Sql::Rows rows(db, statement, keyValues(filenos));
    QList<DiskEntry> entries;
    while (rows.next())
        entries << DiskEntry{rows.text(0), rows.text(1), rows.value(4), rows.value(2), rows.value(3), rows.text(5)};
    return entries;
}

// Every account the bank would refuse (blank, short, not digits, failing
// its check digit) refuses the whole bank file, each employee named once:
// a salary sent to no account is a salary not paid.
void checkAccounts(const QList<DiskEntry>& entries)
{
    QStringList lines;
    for (const DiskEntry& entry : entries) {
        const QString account = entry.account.toString().trimmed();
        if (CheckAccountNumber(account))
            continue;
        const QString line = DiskTexts::kBadAccountLine.arg(entry.employeeId, entry.name, entry.account.toString());
        if (!lines.contains(line))
            lines << line;
    }
    if (!lines.isEmpty())
        throw Failure(DiskTexts::kBadAccounts.arg(lines.join(u'\n')));
}

} // namespace

QList<DiskEntry> DiskFileWriter::currentEntries(const QStringList& filenos) const
{
    // The account comes from the employee as he is now; a removed employee
    // leaves it empty. The sequence number only fixes the order of two
    // entries of one employee.
    return readEntries(m_db,
                       QStringLiteral("select mfile.mf_fileno,mfile.mf_id,mf_amt,mf_memo,employee.em_acno,"
                                      "employee.em_name "
                                      "from mfile left outer join employee on mfile.mf_id=employee.em_id "
                                      "where mf_amt<>0 and mf_fileno in %1 order by mf_fileno,mf_id,mf_seqno")
                           .arg(placeholders(filenos.size())),
                       filenos);
}

QList<DiskEntry> DiskFileWriter::historyEntries(const QStringList& filenos) const
{
    // The account as it was at cut-off.
    return readEntries(m_db,
                       QStringLiteral("select hf_fileno,hf_id,hf_amt,hf_memo,hf_acno,hf_name from hfile "
                                      "where hf_fileno in %1 order by hf_fileno,hf_id,hf_seqno")
                           .arg(placeholders(filenos.size())),
                       filenos);
}

QList<DiskRecord> DiskFileWriter::records(DiskFileSource source, const QStringList& filenos) const
{
    if (filenos.isEmpty())
        throw Failure(DiskTexts::kNoFileSelected);
    const QList<DiskEntry> entries =
        source == DiskFileSource::Current ? currentEntries(filenos) : historyEntries(filenos);
    checkAccounts(entries);
    QList<DiskRecord> records;
    records.reserve(entries.size());
    for (const DiskEntry& entry : entries)
        records << DiskRecord(entry);
    return records;
}

DiskFileResult DiskFileWriter::compose(DiskFileSource source, const QStringList& filenos) const
{
    DiskFileResult result;
    bool paysAnything = false;
    for (const DiskRecord& record : records(source, filenos)) {
        result.content += record.bytes();
        result.total += record.amount();
        paysAnything = paysAnything || record.amount() != 0;
        ++result.records;
    }
    // An empty bank file pays nobody, yet would be marked as the run paid.
    if (!paysAnything)
        throw Failure(DiskTexts::kNothingToPay);
    result.bytes = result.content.size();
    return result;
}

void DiskFileWriter::holdAsPlanned(DiskFileSource source, const QStringList& filenos,
                                   const DiskFileResult& planned) const
{
    if (holdAndCompose(source, filenos).content != planned.content)
        throw Collision();
}

DiskFileResult DiskFileWriter::holdAndCompose(DiskFileSource source, const QStringList& filenos) const
{
    if (filenos.isEmpty())
        throw Failure(DiskTexts::kNoFileSelected);
    Sql::exec(m_db,
              Engine::lockingRows(m_db, source == DiskFileSource::Current
                                            ? QStringLiteral("select mf_seqno from mfile where mf_fileno in %1")
                                            : QStringLiteral("select hf_seqno from hfile where hf_fileno in %1"))
                  .arg(placeholders(filenos.size())),
              keyValues(filenos));
    // A file cut off or deleted since it was chosen is gone by now.
    const QString table = source == DiskFileSource::Current ? QStringLiteral("mfile") : QStringLiteral("hfile");
    const QString column = source == DiskFileSource::Current ? QStringLiteral("mf_fileno") : QStringLiteral("hf_fileno");
    const qint64 held = Sql::scalar(m_db, QStringLiteral("select count(distinct %1) from %2 where %1 in %3")
                                              .arg(column, table, placeholders(filenos.size())),
                                    keyValues(filenos))
                            .toLongLong();
    QSet<QString> chosen;
    for (const QVariant& key : keyValues(filenos))
        chosen << key.toString();
    if (held < chosen.size())
        throw RowsInUse();
    return compose(source, filenos);
}

DiskFileResult DiskFileWriter::write(DiskFileSource source, const QStringList& filenos, const QString& path) const
{
    DiskFileResult result = compose(source, filenos);
    WholeFile::write(path, result.content);
    return result;
}
