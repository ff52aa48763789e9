#include "platform/Fonts.h"

#include "platform/SharedTexts.h"

#include <QFont>

void installFontSubstitutions()
{
    using namespace SharedTexts;
    QFont::insertSubstitution(mingFont, QStringLiteral("AR PL UMing TW"));
    QFont::insertSubstitution(kaiFont, QStringLiteral("AR PL UKai TW"));
    for (const QString& sans : {sansFont, verdanaFont, arialFont})
        QFont::insertSubstitution(sans, QStringLiteral("DejaVu Sans"));
}
