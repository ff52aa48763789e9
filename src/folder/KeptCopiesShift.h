#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The kept copies of the bank files follow their company when one is
// removed: the later companies move down an index, and sent/<k>/ becomes
// sent/<k-1>/ with them, so sent/<i>/ always holds company i's copies; the
// removed company's stay under sent/removed-<when>-<index>/. The removal's
// plan carries it as its last step, which may run again after a kill: every
// moving folder is first set aside under a name of its own, then put in its
// new place, and the folder of the removed company's copies marks the
// second half begun. A step that fails puts back what this run moved.
namespace KeptCopiesShift {
QJsonObject plan(int removed, int companies, const QDateTime& when);
bool isPlan(const QJsonObject& record);
void carryOut(const QString& programFolder, const QJsonObject& record);
// A kept copy's path as it reads once its company has moved from index
// from to index to; other paths as they are.
QString movedPath(const QString& copy, int from, int to);
}
