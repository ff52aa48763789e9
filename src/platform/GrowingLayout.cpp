/*
 * Keeps each child's first rectangle and its share of growth, and works out positions from these
 * at every setGeometry, so rounding does not add up over many resizes. The layout owns its items
 * and deletes them at the end, but not the widgets they wrap; an item from takeAt is the caller's
 * to delete.
 */
#include "platform/GrowingLayout.h"

#include <QWidget>
#include <QtMath>

GrowingLayout::GrowingLayout(QWidget* parent, const QSize& laidOut) : QLayout(parent), m_laidOut(laidOut)
{
    setContentsMargins(0, 0, 0, 0);
}

GrowingLayout::~GrowingLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void GrowingLayout::place(QWidget* widget, const QRect& laidOut, Share share)
{
    // The parent comes first, since the rectangle is relative to it.
    addChildWidget(widget);
    widget->setGeometry(laidOut);
    m_placed << Placed{new QWidgetItem(widget), laidOut, share};
    invalidate();
}

void GrowingLayout::addItem(QLayoutItem* item)
{
    // Anything added the ordinary way stays where it is.
    const QRect now = item->widget() ? item->widget()->geometry() : item->geometry();
    m_placed << Placed{item, now, {}};
}

QSize GrowingLayout::sizeHint() const
{
    return m_laidOut;
}

QSize GrowingLayout::minimumSize() const
{
    return m_laidOut;
}

void GrowingLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Never negative: in a smaller rectangle children keep their size and do not shrink.
    const int extraWidth = qMax(0, rect.width() - m_laidOut.width());
    const int extraHeight = qMax(0, rect.height() - m_laidOut.height());
    // Laid out 400 wide and now 500, the extra is 100, and a share of 0.5 gives 50.
    const auto part = [](int extra, qreal share) { return qRound(extra * share); };
    for (const Placed& placed : m_placed) {
        const QRect& r = placed.laidOut;
        const Share& s = placed.share;
        // Hidden children too: they stand in their place when shown.
        const QRect grown(rect.x() + r.x() + part(extraWidth, s.left), rect.y() + r.y() + part(extraHeight, s.top),
                          r.width() + part(extraWidth, s.width), r.height() + part(extraHeight, s.height));
        if (QWidget* widget = placed.item->widget())
            widget->setGeometry(grown);
        else
            placed.item->setGeometry(grown);
    }
}

QLayoutItem* GrowingLayout::itemAt(int index) const
{
    // Qt walks a layout until it gets null, so an index past the end must give that.
    return index >= 0 && index < m_placed.size() ? m_placed.at(index).item : nullptr;
}

QLayoutItem* GrowingLayout::takeAt(int index)
{
    if (index < 0 || index >= m_placed.size())
        return nullptr;
    return m_placed.takeAt(index).item;
}

int GrowingLayout::count() const
{
    return m_placed.size();
}
