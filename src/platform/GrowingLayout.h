#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// Children stand where the twips layout put them while the widget has its
// laid-out size, which is also its smallest. As it grows past that size each
// child takes its share of the extra width and height: 0 stays, 1 follows
// the edge (a grid that fills the window grows by all of it, a total at the
// right moves by all of it, two grids one above the other share the height).
struct GrowthShare {
    qreal left = 0;
    qreal top = 0;
    qreal width = 0;
    qreal height = 0;
};

class GrowingLayout : public QLayout {
public:
    using Share = GrowthShare;

    GrowingLayout(QWidget* parent, const QSize& laidOut);
    ~GrowingLayout() override;

    void place(QWidget* widget, const QRect& laidOut, Share share = {});

    void addItem(QLayoutItem* item) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

private:
    struct Placed {
        QLayoutItem* item;
        QRect laidOut;
        Share share;
    };
    QList<Placed> m_placed;
    QSize m_laidOut;
};
