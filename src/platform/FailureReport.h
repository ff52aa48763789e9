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

// Runs a step and reports the failure it throws; false when it failed.
bool reportingFailure(const std::function<void()>& step, const QString& title = SharedTexts::errorTitle);
