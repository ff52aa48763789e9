#include "platform/SystemFonts.h"

#include "platform/SharedTexts.h"

// Windows' own 細明體 and 標楷體; its sans fonts are the ones named.
QString installedFaceFor(const QString& programFont)
{
    if (programFont == SharedTexts::mingFont)
        return QStringLiteral("MingLiU");
    if (programFont == SharedTexts::kaiFont)
        return QStringLiteral("DFKai-SB");
    return programFont;
}
