/*
 * Paints a label's text in the largest half-point step of its font that fits the width.
 */
#include "platform/WholeTextLabel.h"

#include <QPainter>

QFont WholeTextLabel::paintedFont() const
{
    QFont painted = font();
    const int room = contentsRect().width();
    qreal size = painted.pointSizeF();
    // Stopping at one point ends the loop even in a label without room.
    while (size > 1 && QFontMetricsF(painted).horizontalAdvance(text()) > room) {
        size -= 0.5;
        painted.setPointSizeF(size);
    }
    return painted;
}

void WholeTextLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(paintedFont());
    painter.drawText(contentsRect(), int(alignment()), text());
}
