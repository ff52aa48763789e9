#pragma once

#include <QDateTime>

// The clock every dated rule reads (log names, file numbers, cut-off dates),
// so tests can run on fixed days and across midnight.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    static const Clock& system();
};

// A clock that always shows the same moment (the batch tool's --date).
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment) : m_moment(std::move(moment)) {}
    QDateTime now() const override { return m_moment; }

private:
    QDateTime m_moment;
};
