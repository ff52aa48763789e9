#pragma once

#include <QLabel>

// A caption spaced out with blanks, set whole in the width the layout gives
// it: its blanks narrow rather than its last characters running out of the
// label (a "元" after a run of blanks, the colon of "摘       要：").
class SpacedLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
    // The width the caption takes as painted.
    qreal paintedWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
