#pragma once

#include <QHash>
#include <QObject>
#include <utility>

class QWidget;

// The entry dialogs' keys: Enter and Down move the focus on to the next box,
// Up back to the previous one.
class FocusWalk : public QObject {
public:
    using QObject::QObject;

    void add(QWidget* box, QWidget* next, QWidget* previous);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::pair<QWidget*, QWidget*>> m_moves;  // box: next, previous
};
