#pragma once

#include "platform/Failure.h"
#include "platform/WholeFile.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

// A change that puts several files in place together, all or nothing across
// a kill. The new files are staged first; the plan of the change is then
// written whole into the folder (from that moment the change is made); the
// staged files replace their targets, a last step (a record in a database)
// runs, and the plan is removed. A replaced file is kept back under a second
// name until the plan is gone, so a step that fails puts every old file
// back. A start-up that finds a plan finishes it, or undoes it when it
// cannot be finished. Every step can be run again.
//
// The caller holds the folder's FolderLock from before staging to the end.
class FileChange {
public:
    // What the last step is given: the record the plan carries.
    using Finish = std::function<void(const QJsonObject& record)>;
    enum class Outcome { Finished, Undone };
    // What a last step throws when it cannot be tried now (the database it
    // records into cannot be reached): recover() then leaves the plan, and
    // the files it put in place, for a later start.
    class FinishLater : public Failure {
    public:
        using Failure::Failure;
    };

    explicit FileChange(QString folder);
    ~FileChange();  // a change never committed takes its preparing plan away
    FileChange(const FileChange&) = delete;
    FileChange& operator=(const FileChange&) = delete;

    // Files will be staged in a folder other than this one (a bank file's
    // diskette): a plan that names it is written before, so a start-up after
    // a kill during the staging finds and removes what was left there.
    void stageOutside(const QString& folder);

    // The change puts staged over its target; discardWith are removed just
    // before (the stale journal of a database that is replaced).
    void add(StagedFile staged, const QStringList& discardWith = {});
    void setRecord(const QJsonObject& record) { m_record = record; }

    // Carries the change out. Throws Failure with everything as it was, unless
    // the folder fails even while it is put back: then the plan stays for
    // the next start.
    void commit(const Finish& finish = {});

    static QString planFileName();  // "ravarivo.plan"
    static bool pending(const QString& folder);
    // The plan left in folder, carried out to its end, or undone when a step
    // fails again. Throws Failure when it can do neither, and FinishLater as
    // the last step threw it, the plan kept.
    static Outcome recover(const QString& folder, const Finish& finish);

    struct Item {
        QString staged;
        QString target;
        QString backup;  // empty when there was no old file
        QStringList discard;
    };

private:
    QString m_folder;
    std::vector<StagedFile> m_staged;
    QList<Item> m_items;
    QJsonObject m_record;
    QStringList m_outside;
    bool m_planned = false;  // the committed plan was written
};
