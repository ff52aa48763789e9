#pragma once

#include <QLabel>

// A figure that must be read whole: when it is wider than the label, its
// font shrinks until it fits, rather than its leading digits falling off
// the edge with nothing to show they are gone.
class WholeTextLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
    // The font the text is painted in: the label's own, or a smaller one.
    QFont paintedFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
