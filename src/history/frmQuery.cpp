/*
 * Lets the clerk pick two dates and keeps them as a range once the query button is pressed; the
 * caller runs the dialog and then reads range(), which stays empty after a cancel. The window has
 * no title bar, so it paints its own border.
 */
#include "history/frmQuery.h"

#include "history/texts.h"
#include "platform/Accelerators.h"
#include "platform/Placement.h"
#include "platform/SharedTexts.h"
#include "platform/TaiwanLocale.h"
#include "platform/Twips.h"

#include <QDateEdit>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// Both pickers share left edge, width and height; only the top differs, matching that of the label
// beside it.
QDateEdit* datePicker(QWidget* parent, const QString& name, int top, const QDate& today)
{
    auto* picker = placed(new QDateEdit(today, parent), name, 1440, top, 1935, 375);
    // Single M and d show no leading zeros, as in 2002/1/5.
    picker->setDisplayFormat(QStringLiteral("yyyy/M/d"));
    picker->setCalendarPopup(true);
    TaiwanLocale::setUp(picker);
    return picker;
}
}

frmQuery::frmQuery(const QDate& today, QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmQuery"));
    setWindowTitle(HistoryTexts::QueryCaption);
    setFixedSize(twips(4008), twips(2220));
    setFont(QFont(SharedTexts::mingFont, 12));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(grey);
    // Has the widget fill its background with the grey set in the palette above.
    setAutoFillBackground(true);

    Label1 = placed(new QLabel(HistoryTexts::QueryStart, this), QStringLiteral("Label1"), 120, 480, 1335, 375);
    DTStart = datePicker(this, QStringLiteral("DTStart"), 480, today);
    Label2 = placed(new QLabel(HistoryTexts::QueryEnd, this), QStringLiteral("Label2"), 120, 1080, 1335, 375);
    DTEnd = datePicker(this, QStringLiteral("DTEnd"), 1080, today);
    cmdQuery = placed(new QPushButton(HistoryTexts::QueryButton, this), QStringLiteral("cmdQuery"), 480, 1680, 1215, 375);
    cmdCancel = placed(new QPushButton(HistoryTexts::QueryCancel, this), QStringLiteral("cmdCancel"), 2280, 1680, 1215, 375);

    connect(cmdQuery, &QPushButton::clicked, this, &frmQuery::cmdQuery_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Accelerators::give(*this);
}

void frmQuery::cmdQuery_Click()
{
    // No check that the start lies before the end: such a range finds nothing.
    m_range = HistoryRange{DTStart->date(), DTEnd->date()};
    accept();
}

void frmQuery::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Without a title bar the window's edge is this frame.
    QPainter painter(this);
    // A pen 2 wide reaches one pixel to each side of its line. Drawn one pixel inside the edge, it
    // covers the outermost two pixels and nothing is cut off.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}
