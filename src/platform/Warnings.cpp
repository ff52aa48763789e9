/*
 * Sends warnings to one replaceable sink shared by the whole process.
 */
#include "platform/Warnings.h"

#include <QtGlobal>

namespace {
Warnings::Sink& sink()
{
    // Created on first use, so it is ready even during static initialisation.
    static Warnings::Sink installed = [](const QString& text) { qWarning("%s", qPrintable(text)); };
    return installed;
}
}

void Warnings::setSink(Sink sink)
{
    ::sink() = std::move(sink);
}

void Warnings::tell(const QString& text)
{
    sink()(text);
}
