#include "platform/Accelerators.h"

#include <QHash>
#include <QPushButton>
#include <QSet>

namespace {

// The letter of each caption, its spaces left out ("確 定" is 確定).
const QHash<QString, QChar>& letters()
{
    static const QHash<QString, QChar> table{
        {u"確定"_qs, u'O'},     {u"取消"_qs, u'C'},     {u"新增"_qs, u'A'},     {u"刪除"_qs, u'D'},
        {u"複製"_qs, u'Y'},     {u"載入資料"_qs, u'L'}, {u"查詢"_qs, u'Q'},     {u"設定完成"_qs, u'F'},
        {u"還原備份"_qs, u'R'}, {u"稽核紀錄"_qs, u'U'}, {u"瀏覽"_qs, u'B'},
    };
    return table;
}

QString withoutSpaces(QString text)
{
    return text.remove(u' ').remove(u'\u3000');
}

bool fitsAmongSiblings(const QPushButton& button, const QRect& place)
{
    const QWidget* parent = button.parentWidget();
    if (!parent || !parent->rect().contains(place))
        return false;
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling && sibling != &button && !sibling->isHidden() && sibling->geometry().intersects(place))
            return false;
    }
    return true;
}

// A placed button keeps its place: the letter takes the room of the spaces
// between the characters first; then the button grows where it has room
// (about its middle, to the left or to the right); else its face is set a
// little smaller.
void fitCaption(QPushButton& button)
{
    if (!button.testAttribute(Qt::WA_Resized))
        return;
    if (button.sizeHint().width() > button.width())
        button.setText(withoutSpaces(button.text()));
    const int missing = button.sizeHint().width() - button.width();
    if (missing <= 0)
        return;
    const QRect at = button.geometry();
    for (const QRect& place : {at.adjusted(-missing / 2, 0, missing - missing / 2, 0), at.adjusted(-missing, 0, 0, 0),
                               at.adjusted(0, 0, missing, 0)}) {
        if (fitsAmongSiblings(button, place)) {
            button.setGeometry(place);
            return;
        }
    }
    QFont font = button.font();
    const qreal smallest = font.pointSizeF() * 0.8;
    while (button.sizeHint().width() > button.width() && font.pointSizeF() > smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.2);
        button.setFont(font);
    }
}

} // namespace

void Accelerators::give(QWidget& window)
{
    QSet<QChar> taken;
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->text().contains(u'&'))
            taken << button->text().at(button->text().indexOf(u'&') + 1).toUpper();
    }
    for (QPushButton* button : buttons) {
        const auto letter = letters().constFind(withoutSpaces(button->text()));
        if (letter == letters().constEnd() || taken.contains(*letter))
            continue;
        taken << *letter;
        button->setText(button->text() + u"(&"_qs + *letter + u')');
        fitCaption(*button);
    }
}
