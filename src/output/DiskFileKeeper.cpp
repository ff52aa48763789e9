#include "output/DiskFileKeeper.h"

#include "transfers/FileReleaseStore.h"

#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "db/Engine.h"
#include "db/TransactionGuard.h"
#include "output/diskTexts.h"
#include "platform/Clock.h"
#include "platform/Failure.h"
#include "platform/FileChange.h"
#include "platform/FolderLock.h"
#include "platform/JoinPath.h"
#include "platform/WholeFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <functional>

namespace {

// The company the record goes to: its database file's name in the program
// folder, or with a server named its schema there.
const QString kServerKey = QStringLiteral("server");
const QString kSentKey = QStringLiteral("sent");
const QString kOverridesKey = QStringLiteral("overrides");
// The company's series every bank file's check and record is held under.
const QString kRecordSeries = QStringLiteral("diskfile_log");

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

// The plan's record. Its records paid travel in it only when no copy is
// kept: a kept copy gives them back, once its digest is checked.
QJsonObject toJson(const DiskFileLogEntry& entry, const ConnectionString& store)
{
    QJsonObject record{{u"written"_qs, entry.written.toString(Qt::ISODateWithMs)},
            {u"mode"_qs, DiskFileLog::modeText(entry.source)},
            {u"filenos"_qs, QJsonArray::fromStringList(entry.filenos)},
            {u"target"_qs, entry.target},
            {u"records"_qs, entry.records},
            {u"total"_qs, QString::number(entry.total)},
            {u"sha256"_qs, entry.sha256},
            {u"copy"_qs, entry.copy},
            {kOverridesKey, QJsonArray::fromStringList(entry.overrides)}};
    if (entry.copy.isEmpty())
        record.insert(kSentKey, toJson(entry.sent));
    const QJsonObject place = store.place();
    for (auto it = place.begin(); it != place.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

DiskFileLogEntry entryOf(const QJsonObject& record)
{
    QStringList filenos;
    for (const QJsonValue& fileno : record.value(u"filenos"_qs).toArray())
        filenos << fileno.toString();
    QStringList overrides;
    for (const QJsonValue& flag : record.value(kOverridesKey).toArray())
        overrides << flag.toString();
    return {QDateTime::fromString(record.value(u"written"_qs).toString(), Qt::ISODateWithMs),
            DiskFileLog::sourceOf(record.value(u"mode"_qs).toString()),
            filenos,
            record.value(u"target"_qs).toString(),
            record.value(u"records"_qs).toInt(),
            record.value(u"total"_qs).toString().toLongLong(),
            record.value(u"sha256"_qs).toString(),
            record.value(u"copy"_qs).toString(),
            sentOf(record.value(kSentKey).toArray()),
            overrides};
}

// The kept copy must hold what the record says went to the bank: the bytes
// themselves while they are at hand, else the bytes of the recorded digest.
void checkCopy(const QString& path, const std::function<bool(const QByteArray&)>& holdsTheBytes)
{
    QFile copy(path);
    if (!copy.open(QIODevice::ReadOnly) || !holdsTheBytes(copy.readAll()))
        throw Failure(DiskTexts::kCopyNotKept.arg(shownPath(path), DiskTexts::kCopyDiffers));
}

// The kept copy's bytes, checked against the recorded digest.
QByteArray keptBytes(const DiskFileLogEntry& entry)
{
    QByteArray kept;
    checkCopy(entry.copy, [&](const QByteArray& bytes) {
        kept = bytes;
        return sha256(bytes) == entry.sha256;
    });
    return kept;
}

void checkCopy(const QString& path, const QByteArray& content)
{
    checkCopy(path, [&content](const QByteArray& bytes) { return bytes == content; });
}

} // namespace

DiskFileKeeper::DiskFileKeeper(const QSqlDatabase& db, const QString& strConn, QString programFolder,
                               const Clock& clock)
    : m_db(db), m_log(db), m_programFolder(std::move(programFolder)), m_store(ConnectionString::parse(strConn)),
      m_copies(SentCopies::of(m_programFolder, strConn)), m_clock(clock)
{
}

QString DiskFileKeeper::digestOf(const QByteArray& content) const
{
    if (m_digest.isEmpty() || content != m_digested) {
        m_digest = sha256(content);
        m_digested = content;
    }
    return m_digest;
}

void DiskFileKeeper::write(DiskFileSource source, const QStringList& filenos, const QString& target,
                           const DiskFileResult& result) const
{
    writeHeld(source, filenos, target, [&](const DiskFileWriter& writer) {
        writer.holdAsPlanned(source, filenos, result);
        return result;
    });
}

DiskFileResult DiskFileKeeper::composeAndWrite(DiskFileSource source, const QStringList& filenos,
                                               const QString& target,
                                               const std::function<void(const DiskFileResult&)>& approve,
                                               const QStringList& overrides) const
{
    DiskFileResult written;
    writeHeld(
        source, filenos, target,
        [&](const DiskFileWriter& writer) {
            written = writer.holdAndCompose(source, filenos);
            approve(written);
            return written;
        },
        overrides);
    return written;
}

void DiskFileKeeper::writeHeld(DiskFileSource source, const QStringList& filenos, const QString& target,
                               const std::function<DiskFileResult(const DiskFileWriter&)>& heldResult,
                               const QStringList& overrides) const
{
    QSqlDatabase db = m_db;
    const QString folder = QFileInfo(m_programFolder).absoluteFilePath();
    // The folder before the company, as every change of the folder takes them.
    const FolderLock lock(folder);
    TransactionGuard transaction(db);
    // Held from before the check to the record's commit: of two clerks
    // paying the same money at one moment, the second sees the first's record.
    Engine::lockSeries(db, kRecordSeries);
    const DiskFileResult result = heldResult(DiskFileWriter(db));
    // Held now: a change can no longer slip in between the release and the bytes.
    FileReleaseStore(db).refuseUnreleased(filenos);
    const bool stream = isCallersStream(target);
    DiskFileLogEntry entry{m_clock.now(), source, filenos, stream ? target : QFileInfo(target).absoluteFilePath(),
                           result.records, result.total, digestOf(result.content), QString(),
                           sentRecordsOf(result.content), overrides};
    FileChange change(folder);
    if (!stream) {
        change.stageOutside(QFileInfo(target).absolutePath());
        change.add(StagedFile::write(target, result.content));
    }
    if (m_copies) {
        entry.copy = m_copies->pathFor(entry.written, stream ? u"stdout"_qs : target);
        StagedFile copy = StagedFile::write(entry.copy, result.content);
        checkCopy(copy.path(), result.content);
        change.add(std::move(copy));
    }
    change.setRecord(toJson(entry, m_store));
    // The files stay held until their record is in.
    change.commit([this, &entry, &result, &transaction](const QJsonObject&) {
        if (!entry.copy.isEmpty())
            checkCopy(entry.copy, result.content);
        try {
            m_log.record(entry);
            transaction.commit();
        } catch (const Failure& failure) {
            rethrowAs(failure, DiskTexts::kNotRecorded.arg(failure.message()));
        }
    });
}

void DiskFileKeeper::finishRecord(const QString& programFolder, const QJsonObject& record)
{
    DiskFileLogEntry entry = entryOf(record);
    if (!entry.copy.isEmpty())
        entry.sent = sentRecordsOf(keptBytes(entry));
    // A server out of reach cannot tell whether the record went in before
    // the kill: the bank file, its copy and the plan wait for it. A company
    // the server no longer has undoes the write as a missing file does.
    if (const QString server = record.value(kServerKey).toString(); !server.isEmpty()) {
        try {
            Connection office(ConnectionString::forServer(server));
        } catch (const Failure& failure) {
            throw FileChange::FinishLater(DiskTexts::kRecordWaitsForServer.arg(server, failure.message()));
        }
    }
    Connection connection(ConnectionString::ofPlace(programFolder, record));
    DiskFileLog(connection.db()).add(entry);
}
