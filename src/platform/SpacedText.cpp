#include "platform/SpacedText.h"

#include <QFontMetricsF>
#include <QPainter>

SpacedText::SpacedText(QString text, QFont font, qreal boxWidth, qreal edgeGap)
    : m_text(std::move(text)), m_font(std::move(font))
{
    const QFontMetricsF metrics(m_font);
    m_width = metrics.horizontalAdvance(m_text);
    m_blank = metrics.horizontalAdvance(u' ');
    const int blanks = int(m_text.count(u' '));
    if (m_width > boxWidth && blanks > 0) {
        const qreal characters = m_width - blanks * m_blank;
        m_blank = std::max(0.0, (boxWidth - edgeGap - characters) / (blanks + 1));
        m_width = characters + blanks * m_blank;
        m_narrowedBlanks = true;
    }
    if (m_width > boxWidth && boxWidth > 0) {
        m_narrowing = boxWidth / m_width;
        m_width = boxWidth;
    }
}

void SpacedText::draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const
{
    painter.save();
    painter.setFont(m_font);
    painter.translate(box.topLeft());
    painter.scale(m_narrowing, 1.0);
    const QRectF scaled(0, 0, box.width() / m_narrowing, box.height());
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    const int flags = Qt::TextDontClip | Qt::TextSingleLine;
    if (!m_narrowedBlanks) {
        painter.drawText(scaled, int(alignment) | flags, m_text);
    } else {
        // The runs between the blanks are set one by one: neither painting
        // nor measuring honours a font's word spacing.
        const qreal room = scaled.width() - m_width / m_narrowing;
        qreal x = alignment & Qt::AlignRight ? room : alignment & Qt::AlignHCenter ? room / 2 : 0;
        const QFontMetricsF metrics(m_font);
        for (const QString& run : m_text.split(u' ')) {
            const qreal advance = metrics.horizontalAdvance(run);
            if (!run.isEmpty())
                painter.drawText(QRectF(x, 0, advance, scaled.height()), int(Qt::AlignLeft | vertical) | flags, run);
            x += advance + m_blank;
        }
    }
    painter.restore();
}
