/*
 * Passes a failure to the log writer together with the current operation's name, then shows it to
 * the clerk. The writer and the name are kept in function statics that the whole program shares.
 */
#include "platform/FailureReport.h"

#include "platform/Failure.h"
#include "platform/Prompts.h"

namespace {
FailureLog& failureLog()
{
    static FailureLog write;
    return write;
}

QString& currentOperation()
{
    static QString operation;
    return operation;
}
} // namespace

FailureOperation::FailureOperation(const QString& name) : m_outer(currentOperation())
{
    // Operations may nest: the destructor puts the outer name back.
    currentOperation() = name;
}

FailureOperation::~FailureOperation()
{
    currentOperation() = m_outer;
}

void setFailureLog(FailureLog write)
{
    failureLog() = std::move(write);
}

void logFailure(const Failure& failure)
{
    // Calling an empty std::function would throw, so nothing is logged before a writer is set.
    if (!failureLog())
        return;
    failureLog()(failure, currentOperation());
}

void reportFailure(const Failure& failure, const QString& title)
{
    logFailure(failure);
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
