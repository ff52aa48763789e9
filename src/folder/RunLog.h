#pragma once

#include "platform/Clock.h"

#include <QString>

// The day's run log in the program folder ("yyyyMMdd.log"): one line
// "[yyyy/MM/dd HH:mm:ss]text" per call, CP950, CR LF, appended.
class RunLog {
public:
    RunLog(QString programFolder, const Clock& clock = Clock::system());

    // Opens, appends and closes. A log that cannot be written throws Failure.
    void WriteLog(const QString& text) const;

    QString fileNameFor(const QDate& day) const;

private:
    QString m_folder;
    const Clock& m_clock;
};
