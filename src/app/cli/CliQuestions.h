#pragma once

#include "app/cli/CliArgs.h"
#include "platform/Questions.h"

// The batch tool's answers to a use case's questions: the flags of the
// command line that say yes (each given as --flag).
FlagAnswers flagAnswers(CliArgs& args, const QStringList& flags);

// A use case stopped at a question its flag did not answer: its batch word
// (or its text and the flag), exit 1.
[[noreturn]] void refuseDeclined(const Questions& answers);
