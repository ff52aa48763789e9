#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <memory>

class QPainter;
class QPaintDevice;
class QTextLayout;

// A text spaced out with blanks ("姓              名", "摘       要：") set in
// a box narrower than the text: the blanks narrow evenly, as if one more stood
// at the box's far edge, so the characters stay whole with a gap between them
// and before whatever comes next; only when the characters alone are too wide
// does the whole text narrow. A text that fits is set as it is.
class SpacedText {
public:
    // edgeGap: room kept free at the far edge besides that one blank.
    // device: where it is going to be painted (none: the screen). The text
    // is shaped once for that device, to be measured and painted.
    SpacedText(QString text, QFont font, qreal boxWidth, qreal edgeGap = 0, QPaintDevice* device = nullptr);

    qreal blank() const { return m_blank; }          // the width each blank takes
    qreal narrowing() const { return m_narrowing; }  // 1 unless the characters alone are too wide
    qreal width() const { return m_width; }          // the width the text takes, at most the box's

    // Paints it in the box in the pen the painter has; the painter is left
    // in the text's font.
    void draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment) const;

private:
    QString m_text;
    QFont m_font;
    QPaintDevice* m_device = nullptr;
    std::shared_ptr<const QTextLayout> m_line;  // the text as one line, shaped for m_device
    qreal m_blank = 0;
    qreal m_narrowing = 1.0;
    qreal m_width = 0;
    bool m_narrowedBlanks = false;
};
