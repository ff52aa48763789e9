/*
 * Turns yes-flags into answers, and a declined question into a Failure: its own refusal text if it
 * has one, else the question with the missing flag.
 */
#include "app/cli/CliQuestions.h"

#include "platform/Failure.h"

FlagAnswers flagAnswers(CliArgs& args, const QStringList& flags)
{
    QStringList given;
    for (const QString& flag : flags) {
        if (args.flag(QStringLiteral("--") + flag))
            given << flag;
    }
    return FlagAnswers(given);
}

void refuseDeclined(const Questions& answers)
{
    const Question& declined = answers.declined();
    if (!declined.refused.isEmpty())
        throw Failure(declined.refused);
    throw Failure(QStringLiteral("%1\n(--%2)").arg(declined.text, declined.flag));
}
