#pragma once

#include <QList>
#include <QObject>

class QWidget;

// The key moves of the entry dialogs: Enter and Down go to the next field
// (from the last one to OK), Up to the previous one (from the first to OK).
class EntryKeyMoves : public QObject {
public:
    EntryKeyMoves(QList<QWidget*> fields, QWidget* ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> m_fields;
    QWidget* m_ok;
};
