#pragma once

#include "platform/SharedTexts.h"

#include <QString>
#include <functional>

class Failure;

// The one place where a failure becomes a message to the clerk: its own text
// in a box titled "錯誤" unless another title is given. The windows call it
// where a command or a dialog's OK starts its work; what the clerk has on
// screen stays as it was.
void reportFailure(const Failure& failure, const QString& title = SharedTexts::errorTitle);

// Every failure the clerk is shown is also written where support can read
// it, with what the clerk was doing: the program sets the writer (the run
// log) once its folder is known.
using FailureLog = std::function<void(const Failure& failure, const QString& operation)>;
void setFailureLog(FailureLog write);
void logFailure(const Failure& failure);

// What the clerk is doing while it lives (a toolbar command, a grid edit):
// the operation a failure's log line names.
class FailureOperation {
public:
    explicit FailureOperation(const QString& name);
    ~FailureOperation();
    FailureOperation(const FailureOperation&) = delete;
    FailureOperation& operator=(const FailureOperation&) = delete;

private:
    QString m_outer;
};

// Runs a step and reports the failure it throws; false when it failed.
bool reportingFailure(const std::function<void()>& step, const QString& title = SharedTexts::errorTitle);
