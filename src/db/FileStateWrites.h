#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The two writes of a file's state that are no trigger's: the files of a
// bank file marked written, and a cut-off's history file taking its
// current file's state. On a server a clerk may not write the state table
// himself (a sent file made a draft again would be sent again unasked): the
// company's own functions do it, each checking that the bank file or the
// cut-off it follows is there. Inside the caller's transaction; statements
// throw Failure.
namespace FileStateWrites {
// source: "current" or "history"; day: yyyy-MM-dd, the day of the bank
// file just recorded that names the files.
void markWritten(const QSqlDatabase& db, const QString& source, const QStringList& filenos, const QString& day);
void carryToHistory(const QSqlDatabase& db, const QString& fileno, const QString& historyNumber);

// The server's functions behind them, made with the company's rights.
QStringList serverFunctions();
}
