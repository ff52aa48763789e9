/*
 * Carries out a change of several files by way of a plan file in the folder. commit() keeps the
 * old targets back, writes the committed plan, moves the staged files into place, runs the last
 * step and then removes backups and plan. If a step fails after the plan is written, undo() uses
 * the backups to restore the targets. recover() reads a plan left behind and goes through the same
 * steps, telling from which files still exist how far the change had come.
 */
#include "platform/FileChange.h"

#include "platform/Failure.h"
#include "platform/Warnings.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <cerrno>

namespace {

QString planPath(const QString& folder)
{
    return QDir(folder).filePath(FileChange::planFileName());
}

const QString kCommitted = QStringLiteral("committed");
const QString kOutside = QStringLiteral("outside");

QJsonObject toJson(const QList<FileChange::Item>& items, const QJsonObject& record, const QStringList& outside)
{
    QJsonArray files;
    for (const FileChange::Item& item : items) {
        files.append(QJsonObject{{u"staged"_qs, item.staged},
                                 {u"target"_qs, item.target},
                                 {u"backup"_qs, item.backup},
                                 {u"discard"_qs, QJsonArray::fromStringList(item.discard)}});
    }
    return QJsonObject{{u"files"_qs, files}, {u"record"_qs, record}, {kCommitted, true},
                       {kOutside, QJsonArray::fromStringList(outside)}};
}

struct Plan {
    QList<FileChange::Item> items;
    QJsonObject record;
    bool committed = true;
    QStringList outside;
};

Plan readPlan(const QString& folder)
{
    QFile file(planPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        throw SystemFailure(FileTexts::planUnreadable.arg(file.fileName(), file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        throw SystemFailure(FileTexts::planUnreadable.arg(file.fileName(), error.errorString()));
    Plan plan;
    for (const QJsonValue& value : document.object().value(u"files"_qs).toArray()) {
        const QJsonObject item = value.toObject();
        QStringList discard;
        for (const QJsonValue& path : item.value(u"discard"_qs).toArray())
            discard << path.toString();
        plan.items << FileChange::Item{item.value(u"staged"_qs).toString(), item.value(u"target"_qs).toString(),
                                       item.value(u"backup"_qs).toString(), discard};
    }
    plan.record = document.object().value(u"record"_qs).toObject();
    // A missing key reads as false, so such a plan is treated as one still being staged.
    plan.committed = document.object().value(kCommitted).toBool();
    for (const QJsonValue& folder : document.object().value(kOutside).toArray())
        plan.outside << folder.toString();
    return plan;
}

void syncFolders(const QList<FileChange::Item>& items)
{
    // A set, so a folder holding several targets is synced once.
    QSet<QString> folders;
    for (const FileChange::Item& item : items)
        folders.insert(QFileInfo(item.target).absolutePath());
    for (const QString& folder : folders)
        WholeFile::syncFolder(folder);
}

// A staged file that is gone has been put in place: each step is done once.
void carryOut(const Plan& plan, const FileChange::Finish& finish)
{
    for (const FileChange::Item& item : plan.items) {
        if (!QFileInfo::exists(item.staged))
            continue;
        // Removed while the staged file still exists, so a run cut short between the two steps
        // comes through here again.
        for (const QString& path : item.discard)
            WholeFile::remove(path);
        WholeFile::moveOver(item.staged, item.target);
    }
    // The new files are synced before the last step records them.
    syncFolders(plan.items);
    // An empty record skips the last step even when one was given.
    if (finish && !plan.record.isEmpty())
        finish(plan.record);
}

void undo(const Plan& plan)
{
    // Goes from the last item to the first. A staged file that still exists means its target was
    // not replaced, so only the staged file goes. Otherwise the target is the new file, and it is
    // removed or overwritten by its backup.
    for (auto item = plan.items.crbegin(); item != plan.items.crend(); ++item) {
        if (QFileInfo::exists(item->staged))
            WholeFile::remove(item->staged);
        else if (item->backup.isEmpty())
            WholeFile::remove(item->target);  // there was no old file
        else if (QFileInfo::exists(item->backup))
            WholeFile::moveOver(item->backup, item->target);
        else  // the change had ended: its kept-back files were going
            throw SystemFailure(FileTexts::notReplaced.arg(item->target, WholeFile::reason(ENOENT)));
    }
    syncFolders(plan.items);
}

void removeBackups(const QList<FileChange::Item>& items)
{
    for (const FileChange::Item& item : items) {
        // A removal that fails is ignored here, so the caller can rethrow the failure that stopped
        // the commit.
        if (!item.backup.isEmpty())
            QFile::remove(item.backup);
    }
}

// The kept-back files go before the plan, which then still finds them when
// one cannot be removed: a kept-back file outside the program folder would
// otherwise never be found again.
void endPlan(const QString& folder, const Plan& plan)
{
    for (const FileChange::Item& item : plan.items) {
        if (!item.backup.isEmpty())
            WholeFile::remove(item.backup);
    }
    WholeFile::remove(planPath(folder));
    WholeFile::syncFolder(folder);
}

} // namespace

FileChange::FileChange(QString folder) : m_folder(std::move(folder)) {}

FileChange::~FileChange()
{
    // Once the committed plan is written, it must stay for recover() if commit() could not end it.
    // QFile::remove reports by its return value, so nothing is thrown from the destructor.
    if (!m_outside.isEmpty() && !m_planned)
        QFile::remove(planPath(m_folder));
}

QString FileChange::planFileName()
{
    return QStringLiteral("ravarivo.plan");
}

bool FileChange::pending(const QString& folder)
{
    return QFileInfo::exists(planPath(folder));
}

void FileChange::stageOutside(const QString& folder)
{
    // The plan is rewritten with each folder named so far, not just the newest.
    m_outside << folder;
    WholeFile::write(planPath(m_folder),
                     QJsonDocument(QJsonObject{{kCommitted, false}, {kOutside, QJsonArray::fromStringList(m_outside)}})
                         .toJson());
}

void FileChange::add(StagedFile staged, const QStringList& discardWith)
{
    // The paths are read before the next statement moves staged away.
    m_items << Item{staged.path(), staged.target(), QString(), discardWith};
    m_staged.push_back(std::move(staged));
}

void FileChange::commit(const Finish& finish)
{
    for (Item& item : m_items) {
        // A target that does not exist keeps an empty backup, which undo() takes to mean that the
        // new file is to be removed.
        if (!QFileInfo(item.target).isFile())
            continue;
        try {
            item.backup = WholeFile::keepBack(item.target);
        } catch (const Failure&) {
            removeBackups(m_items);
            throw;
        }
    }
    try {
        // This replaces any preparing plan, as both have the same path. Until it is written no
        // target has changed, so a failure needs only the backups removed.
        WholeFile::write(planPath(m_folder), QJsonDocument(toJson(m_items, m_record, m_outside)).toJson());
    } catch (const Failure&) {
        removeBackups(m_items);
        throw;
    }
    // From here the destructor leaves the plan alone.
    m_planned = true;
    // The plan carries the staged files now.
    for (StagedFile& staged : m_staged)
        staged.release();
    const Plan plan{m_items, m_record, true, m_outside};
    try {
        // FinishLater is a Failure too, so here it undoes the change; only recover() keeps the
        // plan for it.
        carryOut(plan, finish);
    } catch (const Failure&) {
        undo(plan);  // a failure here leaves the plan for the next start
        endPlan(m_folder, plan);
        throw;
    }
    try {
        endPlan(m_folder, plan);
    } catch (const Failure& failure) {
        // The change is made and its files synced; only the plan's removal
        // may not last, and a start that finds it done ends it again.
        Warnings::tell(FileTexts::changeNotSynced.arg(failure.message()));
    }
}

FileChange::Outcome FileChange::recover(const QString& folder, const Finish& finish)
{
    const Plan plan = readPlan(folder);
    if (!plan.committed) {
        // Killed while staging: what it left is not in place anywhere yet.
        for (const QString& outside : plan.outside)
            WholeFile::removeLeftovers(outside);
        endPlan(folder, plan);
        return Outcome::Undone;
    }
    try {
        carryOut(plan, finish);
        endPlan(folder, plan);
        return Outcome::Finished;
    } catch (const FinishLater&) {
        // This handler must come before the one for Failure, its base class, or the change would
        // be undone instead of waiting.
        throw;
    } catch (const Failure&) {
    }
    // Reached when a step failed again. If undo() throws as well, endPlan() is not run and the
    // plan stays.
    undo(plan);
    endPlan(folder, plan);
    return Outcome::Undone;
}
