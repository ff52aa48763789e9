/*
 * Paints the toolbar icons, the splash picture and the window background with QPainter. An icon's
 * key is looked up in a fixed table of colours and signs, and the tile is then drawn once for each
 * icon size. The pictures are not cached, so each call paints anew, and as they are QPixmaps the
 * application object must exist first. Positions and font sizes are derived from the size asked
 * for.
 */
#include "shell/Pictures.h"

#include "platform/SharedTexts.h"
#include "shell/texts.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>

namespace {
struct Glyph {
    QColor colour;
    QString text;
};

// One coloured tile with a short sign per button: easy to tell apart, and
// the caption under the icon says the rest.
Glyph glyphFor(const QString& key)
{
    static const QHash<QString, Glyph> glyphs = {
        {QStringLiteral("employee"), {QColor(0x2e, 0x7d, 0x32), QStringLiteral("員")}},
        {QStringLiteral("file"), {QColor(0x15, 0x65, 0xc0), QStringLiteral("檔")}},
        {QStringLiteral("history"), {QColor(0x6a, 0x1b, 0x9a), QStringLiteral("史")}},
        {QStringLiteral("add"), {QColor(0x00, 0x83, 0x8f), QStringLiteral("+")}},
        {QStringLiteral("delete"), {QColor(0xc6, 0x28, 0x28), QStringLiteral("×")}},
        {QStringLiteral("save"), {QColor(0x37, 0x47, 0x4f), QStringLiteral("磁")}},
        {QStringLiteral("stop"), {QColor(0xef, 0x6c, 0x00), QStringLiteral("止")}},
        {QStringLiteral("print"), {QColor(0x45, 0x5a, 0x64), QStringLiteral("印")}},
        {QStringLiteral("setSys"), {QColor(0x5d, 0x40, 0x37), QStringLiteral("設")}},
        {QStringLiteral("help"), {QColor(0x02, 0x77, 0xbd), QStringLiteral("?")}},
        {QStringLiteral("exit"), {QColor(0x61, 0x61, 0x61), QStringLiteral("出")}},
    };
    // An unknown key gives a plain grey tile without a sign instead of failing. The table's keys
    // are those of toolbarButtons, so a new button needs an entry here too.
    return glyphs.value(key, {Qt::gray, QString()});
}

QPixmap tile(const Glyph& glyph, int side)
{
    QPixmap pixmap(side, side);
    // A new QPixmap has undefined contents; without this the corners outside the rounded tile
    // could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glyph.colour);
    // The one pixel left free on each side keeps the smoothed edge inside the pixmap.
    painter.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), side / 5.0, side / 5.0);
    QFont font(SharedTexts::mingFont);
    // Whole-number division: sides of 16, 24 and 32 give signs 10, 16 and 21 pixels high.
    font.setPixelSize(side * 2 / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph.text);
    return pixmap;
}
} // namespace

QIcon Pictures::toolbarIcon(const QString& key)
{
    QIcon icon;
    // With several sizes at hand QIcon can pick a fitting one, which keeps the signs sharper than
    // scaling a single picture.
    for (int side : {16, 24, 32})
        icon.addPixmap(tile(glyphFor(key), side));
    return icon;
}

QPixmap Pictures::splash(const QSize& size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x0d, 0x47, 0xa1));
    sky.setColorAt(1, QColor(0x42, 0xa5, 0xf5));
    painter.fillRect(pixmap.rect(), sky);

    // A row of rising coins: salaries on their way to the bank.
    painter.setPen(QPen(QColor(0xff, 0xe0, 0x82), 2));
    painter.setBrush(QColor(0xff, 0xc1, 0x07));
    const int coin = size.height() / 10;
    for (int i = 0; i < 5; ++i) {
        // Each coin stands one and a half coins further right and half a coin higher. For 480 by
        // 320 a coin is 32 pixels, the first stands at (60, 192) and the fifth at (252, 128).
        const QRect r(size.width() / 8 + i * coin * 3 / 2, size.height() * 3 / 5 - i * coin / 2, coin, coin);
        painter.drawEllipse(r);
    }

    QFont title(SharedTexts::mingFont);
    title.setPixelSize(size.height() / 8);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    // The title's band starts at an eighth of the height and is a quarter high: for a height of
    // 320 it covers 40 to 120, above the highest coin at 128.
    painter.drawText(QRect(0, size.height() / 8, size.width(), size.height() / 4), Qt::AlignCenter,
                     SharedTexts::appTitle);
    return pixmap;
}

QPixmap Pictures::background(const QSize& size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    QLinearGradient wash(0, 0, size.width(), size.height());
    // The gradient runs from corner to corner, and the fill covers the whole pixmap, so no
    // clearing is needed first.
    wash.setColorAt(0, QColor(0xf5, 0xf7, 0xfa));
    wash.setColorAt(1, QColor(0xdc, 0xe6, 0xf0));
    painter.fillRect(pixmap.rect(), wash);
    return pixmap;
}
