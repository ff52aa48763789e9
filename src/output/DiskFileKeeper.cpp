#include "output/DiskFileKeeper.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/TransactionGuard.h"
#include "output/diskTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FileChange.h"
#include "platform/FolderLock.h"
#include "platform/WholeFile.h"
#include "rules/HistoryDate.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

const QString kDatabaseKey = QStringLiteral("database");
const QString kSentKey = QStringLiteral("sent");
// How far back a record paid counts as paid: a month's run and some slack.
constexpr int kPaidDays = 40;

QJsonArray toJson(const QList<SentRecord>& records)
{
    QJsonArray array;
    for (const SentRecord& record : records)
        array.append(QJsonArray{record.account, QString::number(record.amount)});
    return array;
}

QList<SentRecord> sentOf(const QJsonArray& array)
{
    QList<SentRecord> records;
    for (const QJsonValue& value : array) {
        const QJsonArray pair = value.toArray();
        records << SentRecord{pair.at(0).toString(), pair.at(1).toString().toLongLong()};
    }
    return records;
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QJsonObject toJson(const DiskFileLogEntry& entry, const QString& databaseName)
{
    return {{u"written"_qs, entry.written.toString(Qt::ISODateWithMs)},
            {u"mode"_qs, DiskFileLog::modeText(entry.source)},
            {u"filenos"_qs, QJsonArray::fromStringList(entry.filenos)},
            {u"target"_qs, entry.target},
            {u"records"_qs, entry.records},
            {u"total"_qs, QString::number(entry.total)},
            {u"sha256"_qs, entry.sha256},
            {u"copy"_qs, entry.copy},
            {kSentKey, toJson(entry.sent)},
            {kDatabaseKey, databaseName}};
}

DiskFileLogEntry entryOf(const QJsonObject& record)
{
    QStringList filenos;
    for (const QJsonValue& fileno : record.value(u"filenos"_qs).toArray())
        filenos << fileno.toString();
    return {QDateTime::fromString(record.value(u"written"_qs).toString(), Qt::ISODateWithMs),
            DiskFileLog::sourceOf(record.value(u"mode"_qs).toString()),
            filenos,
            record.value(u"target"_qs).toString(),
            record.value(u"records"_qs).toInt(),
            record.value(u"total"_qs).toString().toLongLong(),
            record.value(u"sha256"_qs).toString(),
            record.value(u"copy"_qs).toString(),
            sentOf(record.value(kSentKey).toArray())};
}

// The kept copy must hold what the record says went to the bank.
void checkCopy(const DiskFileLogEntry& entry)
{
    QFile copy(entry.copy);
    if (!copy.open(QIODevice::ReadOnly) || sha256(copy.readAll()) != entry.sha256)
        throw Failure(DiskTexts::kCopyNotKept.arg(entry.copy, DiskTexts::kCopyDiffers));
}

} // namespace

DiskFileKeeper::DiskFileKeeper(const QSqlDatabase& db, const QString& strConn, const Clock& clock)
    : m_db(db), m_log(db), m_databaseFile(ConnectionString::parse(strConn).database),
      m_copies(SentCopies::ofConnection(strConn)), m_clock(clock)
{
}

std::optional<QString> DiskFileKeeper::paidBefore(const DiskFileResult& result) const
{
    if (!m_log.isAvailable())
        return std::nullopt;
    if (const auto written = m_log.lastWriteOf(sha256(result.content)))
        return DiskTexts::kSameBytes.arg(HistoryDate::shortText(written->date()));
    const QDateTime since(m_clock.today().addDays(-kPaidDays), QTime(0, 0));
    const SentBefore before = m_log.sentSince(sentRecordsOf(result.content), since);
    if (before.records == 0)
        return std::nullopt;
    QStringList days;
    for (const QDate& day : before.days)
        days << HistoryDate::shortText(day);
    return DiskTexts::kSharedRecords.arg(before.records).arg(days.join(u'、'));
}

void DiskFileKeeper::write(DiskFileSource source, const QStringList& filenos, const QString& target,
                           const DiskFileResult& result) const
{
    QSqlDatabase db = m_db;
    if (!m_log.isAvailable()) {
        TransactionGuard transaction(db);
        DiskFileWriter(db).holdAsPlanned(source, filenos, result);
        WholeFile::write(target, result.content);
        transaction.commit();
        return;
    }
    const QString folder = QFileInfo(m_databaseFile).absolutePath();
    // The folder before the company, as every change of the folder takes them.
    const FolderLock lock(folder);
    TransactionGuard transaction(db);
    DiskFileWriter(db).holdAsPlanned(source, filenos, result);
    DiskFileLogEntry entry{m_clock.now(), source, filenos, target, result.records, result.total,
                           sha256(result.content), QString(), sentRecordsOf(result.content)};
    FileChange change(folder);
    change.stageOutside(QFileInfo(target).absolutePath());
    change.add(StagedFile::write(target, result.content));
    if (m_copies) {
        entry.copy = m_copies->pathFor(entry.written, target);
        StagedFile copy = StagedFile::write(entry.copy, result.content);
        checkCopy(DiskFileLogEntry{entry.written, source, filenos, target, 0, 0, entry.sha256, copy.path(), {}});
        change.add(std::move(copy));
    }
    change.setRecord(toJson(entry, QFileInfo(m_databaseFile).fileName()));
    // The files stay held until their record is in.
    change.commit([this, &entry, &transaction](const QJsonObject&) {
        if (!entry.copy.isEmpty())
            checkCopy(entry);
        try {
            m_log.record(entry);
            transaction.commit();
        } catch (const Failure& failure) {
            throw Failure(DiskTexts::kNotRecorded.arg(failure.message()));
        }
    });
}

void DiskFileKeeper::finishRecord(const QString& programFolder, const QJsonObject& record)
{
    const DiskFileLogEntry entry = entryOf(record);
    if (!entry.copy.isEmpty())
        checkCopy(entry);
    Connection connection(ConnectionString::build(programFolder, record.value(kDatabaseKey).toString()));
    DiskFileLog(connection.db()).add(entry);
}
