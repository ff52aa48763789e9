#pragma once

#include "output/DiskFileWriter.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// One thing of a salary run worth a second look before its bank file goes:
// who it names and the figures before and now, as shown.
struct ReviewRemark {
    enum class Kind { NewEmployee, GoneEmployee, AccountChanged, AmountChanged, AboveMedian, TotalChanged };
    Kind kind;
    QString id;
    QString name;
    QString before;
    QString now;
};

// A run compared with the company's last bank file, where a payroll office
// catches its worst mistakes: employees new since it, employees it paid and
// this run does not, accounts changed since it, an amount that differs from
// the last one by more than the company's percentage (default 30) or is more
// than three times the employee's median of the last six closed runs, and a
// total that differs by more than the same percentage. A company without an
// earlier bank file has nothing to compare.
class RunReview {
public:
    static constexpr int kDefaultPercent = 30;
    static constexpr int kRunsForMedian = 6;
    static constexpr int kMedianTimes = 3;

    explicit RunReview(const QSqlDatabase& db) : m_db(db) {}

    QList<ReviewRemark> remarks(DiskFileSource source, const QStringList& filenos, qint64 total) const;
    // The remarks grouped by kind with their counts, for the box and stderr.
    static QString text(const QList<ReviewRemark>& remarks);

private:
    QSqlDatabase m_db;
};
