#include "platform/SystemFonts.h"

#include "platform/SharedTexts.h"

// Debian's AR PL faces for Ming and Kai, DejaVu for the sans fonts.
QString installedFaceFor(const QString& programFont)
{
    if (programFont == SharedTexts::mingFont)
        return QStringLiteral("AR PL UMing TW");
    if (programFont == SharedTexts::kaiFont)
        return QStringLiteral("AR PL UKai TW");
    return QStringLiteral("DejaVu Sans");
}
