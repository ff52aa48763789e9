/*
 * Tells Qt which free fonts to use where these Windows fonts, two Chinese and three Latin, are not
 * installed.
 */
#include "shell/Fonts.h"

#include <QFont>

void installFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("新細明體"), QStringLiteral("AR PL UMing TW"));
    QFont::insertSubstitution(QStringLiteral("標楷體"), QStringLiteral("AR PL UKai TW"));
    for (const char* sans : {"MS Sans Serif", "Verdana", "Arial"})
        QFont::insertSubstitution(QString::fromLatin1(sans), QStringLiteral("DejaVu Sans"));
}
