/*
 * Moves the focus between an entry dialog's fields by filtering key presses before the fields get
 * them. The filter is a child of the OK widget, which deletes it.
 */
#include "platform/EntryKeyMoves.h"

#include <QKeyEvent>
#include <QWidget>

EntryKeyMoves::EntryKeyMoves(QList<QWidget*> fields, QWidget* ok)
    : QObject(ok), m_fields(std::move(fields)), m_ok(ok)
{
    for (QWidget* field : m_fields)
        field->installEventFilter(this);
}

bool EntryKeyMoves::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int at = m_fields.indexOf(static_cast<QWidget*>(watched));
    const int key = static_cast<QKeyEvent*>(event)->key();
    QWidget* target = nullptr;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
        target = m_fields.value(at + 1, m_ok);
    else if (key == Qt::Key_Up)
        target = at == 0 ? m_ok : m_fields.at(at - 1);
    // Other keys go on to the field; for a move, true stops the key here.
    if (!target)
        return false;
    target->setFocus();
    return true;
}
