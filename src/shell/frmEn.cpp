/*
 * Shows a picture over the owner for a set time: the constructor prepares a one-shot timer,
 * showEvent starts it, and its timeout accepts the dialog, which ends exec().
 */
#include "shell/frmEn.h"

#include "platform/Twips.h"
#include "shell/Pictures.h"

#include <QLabel>
#include <QTimer>

frmEn::frmEn(QWidget* owner, int milliseconds)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmEn"));
    setModal(true);
    setFixedSize(twips(6552), twips(4548));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(Pictures::splash(size()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(milliseconds);
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
}

void frmEn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Started here rather than in the constructor, so the time counts from the showing.
    Timer1->start();
}
