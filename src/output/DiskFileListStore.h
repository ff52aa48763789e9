#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One transfer file as the disk dialog lists it: the text the clerk sees and
// the file number behind it.
struct ListedFile {
    QString text;
    QString fileno;
};

// The transfer files the disk dialog offers.
class DiskFileListStore {
public:
    explicit DiskFileListStore(const QSqlDatabase& db) : m_db(db) {}

    // Every current file, by its description; a file whose entries carry
    // two descriptions is listed once for each.
    QList<ListedFile> currentFiles() const;
    // The history files cut off from `from` to `to`, both included, as
    // "2009/10/20-description": by date, and newest number first within a day.
    QList<ListedFile> historyFiles(const QDate& from, const QDate& to) const;

private:
    QSqlDatabase m_db;
};
