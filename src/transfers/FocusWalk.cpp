/*
 * Each added box is stored with its two neighbours, and the filter looks the box up on a key press
 * to focus one of them.
 */
#include "transfers/FocusWalk.h"

#include <QKeyEvent>
#include <QWidget>

void FocusWalk::add(QWidget* box, QWidget* next, QWidget* previous)
{
    m_moves.insert(box, {next, previous});
    box->installEventFilter(this);
}

bool FocusWalk::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_moves.contains(watched))
        return false;
    const auto [next, previous] = m_moves.value(watched);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        next->setFocus();
        // True ends the event here, so the box itself never handles a walking key.
        return true;
    case Qt::Key_Up:
        previous->setFocus();
        return true;
    default:
        return false;
    }
}
