/*
 * Gives Qt, for each of five font names, the face installedFaceFor picks to stand in for it.
 */
#include "platform/Fonts.h"

#include "platform/SharedTexts.h"
#include "platform/SystemFonts.h"

#include <QFont>

void installFontSubstitutions()
{
    using namespace SharedTexts;
    for (const QString& font : {mingFont, kaiFont, sansFont, verdanaFont, arialFont})
        QFont::insertSubstitution(font, installedFaceFor(font));
}
