/*
 * Measures and paints a label through SpacedText, built both times from the current text, font and
 * contents width, so paintedWidth() agrees with what paintEvent() draws.
 */
#include "platform/SpacedLabel.h"

#include "platform/SpacedText.h"

#include <QPainter>

qreal SpacedLabel::paintedWidth() const
{
    return SpacedText(text(), font(), contentsRect().width()).width();
}

void SpacedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    SpacedText(text(), font(), contentsRect().width()).draw(painter, contentsRect(), alignment());
}
