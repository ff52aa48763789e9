#include "platform/FailureReport.h"

#include "platform/Failure.h"
#include "platform/Prompts.h"

void reportFailure(const Failure& failure, const QString& title)
{
    Prompts::instance().tell(failure.message(), title);
}

bool reportingFailure(const std::function<void()>& step, const QString& title)
{
    try {
        step();
        return true;
    } catch (const Failure& failure) {
        reportFailure(failure, title);
        return false;
    }
}
