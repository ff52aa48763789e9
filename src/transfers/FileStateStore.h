#pragma once

#include "transfers/TransferFileStore.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Where a transfer file stands against the bank: a draft until its bank
// file is written, then written (on that day), and modified once an entry
// changes after that. Triggers on mfile mark a written file modified inside
// the changing statement itself, and forget the state of a file whose last
// entry goes, so every writer keeps it true without knowing of it.
struct FileState {
    enum class Stage { Draft, Written, Modified };
    Stage stage = Stage::Draft;
    QDate written;  // the last write of its bank file; Written and Modified

    bool isWritten() const { return stage == Stage::Written; }
    // "草稿", "已製作磁片 2009/10/20", "已修改，須重新製作"
    QString text() const;
    // draft, written, modified: the batch tool's words
    QString key() const;
};

// The state table. Statements throw Failure.
class FileStateStore {
public:
    explicit FileStateStore(const QSqlDatabase& db) : m_db(db) {}

    FileState of(FileSource source, const QString& fileno) const;
    // Every file of the table that is not a draft.
    QHash<QString, FileState> all(FileSource source) const;

    // Run inside the caller's transaction.
    void markWritten(FileSource source, const QStringList& filenos, const QDate& day) const;
    // A cut-off's history file takes the state its current file had.
    void carryToHistory(const QString& fileno, const QString& historyNumber) const;

private:
    QSqlDatabase m_db;
};
