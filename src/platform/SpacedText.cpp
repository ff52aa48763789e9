#include "platform/SpacedText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

namespace {

// The text as one line, as a painter lays out a single-line text in a box,
// kept shaped so that painting it shapes nothing again.
std::shared_ptr<const QTextLayout> oneLine(const QString& text, const QFont& font, QPaintDevice* device)
{
    auto layout = std::make_shared<QTextLayout>(text, font, device);
    QTextOption option;
    option.setTextDirection(QGuiApplication::layoutDirection());
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);  // no wrapping
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

} // namespace

SpacedText::SpacedText(QString text, QFont font, qreal boxWidth, qreal edgeGap, QPaintDevice* device)
    : m_text(std::move(text)), m_font(std::move(font)), m_device(device)
{
    m_line = oneLine(m_text, m_font, m_device);
    m_width = m_text.isEmpty() ? 0 : m_line->lineAt(0).horizontalAdvance();
    const QFontMetricsF metrics(m_font);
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
    // Setting a font looks it up for the device anew: a painter that holds
    // it already keeps it.
    if (painter.font() != m_font)
        painter.setFont(m_font);
    // Moved and scaled as always, then put back as it was: saving and
    // restoring the whole painter would make every text a new graphics
    // state in a PDF.
    const QTransform unmoved = painter.transform();
    painter.translate(box.topLeft());
    painter.scale(m_narrowing, 1.0);
    const QRectF scaled(0, 0, box.width() / m_narrowing, box.height());
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    const int flags = Qt::TextDontClip | Qt::TextSingleLine;
    if (m_narrowedBlanks) {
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
    } else if (vertical != Qt::AlignTop || painter.device() != m_device) {
        painter.drawText(scaled, int(alignment) | flags, m_text);
    } else if (!m_text.isEmpty()) {
        // The line shaped already, placed where the painter would set it.
        const QTextLine line = m_line->lineAt(0);
        const qreal advance = line.horizontalAdvance();
        const qreal x = alignment & Qt::AlignRight     ? scaled.width() - advance
                        : alignment & Qt::AlignHCenter ? (scaled.width() - advance) / 2
                                                       : 0;
        line.draw(&painter, QPointF(x, 0));
    }
    painter.setTransform(unmoved);
}
