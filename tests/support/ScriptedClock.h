#pragma once

#include "platform/Clock.h"

#include <QList>

// A clock that gives the listed moments one reading after another and then
// keeps showing the last one.
class ScriptedClock : public Clock {
public:
    explicit ScriptedClock(QList<QDateTime> moments) : m_moments(std::move(moments)) {}
    QDateTime now() const override
    {
        if (m_moments.size() > 1)
            return m_moments.takeFirst();
        return m_moments.constFirst();
    }

private:
    mutable QList<QDateTime> m_moments;
};
