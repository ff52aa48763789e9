#pragma once

#include "platform/Clock.h"

#include <QString>

class Failure;

// The day's run log in the program folder ("yyyyMMdd.log"): one line
// "[yyyy/MM/dd HH:mm:ss]text" per call, CP950, CR LF, appended.
class RunLog {
public:
    RunLog(QString programFolder, const Clock& clock = Clock::system());

    // Opens, appends and closes. A log that cannot be written throws Failure.
    void WriteLog(const QString& text) const;

    // One line for a failure the clerk was shown or the batch tool printed:
    // the operation, the failure's text (the engine's text is part of it)
    // and the statement the engine refused. A log that cannot be written
    // does not hide the failure: nothing is thrown.
    void WriteFailure(const Failure& failure, const QString& operation) const;

    QString fileNameFor(const QDate& day) const;

private:
    QString m_folder;
    const Clock& m_clock;
};
