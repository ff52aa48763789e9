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
        {u"<="_qs, u'<'},
    };
    return table;
}

QString withoutSpaces(QString text)
{
    return text.remove(u' ').remove(u'\u3000');
}

// A placed button keeps its place: the letter takes the room of the spaces
// between the characters first, then the button grows about its middle.
void fitCaption(QPushButton& button)
{
    if (button.testAttribute(Qt::WA_Resized) && button.sizeHint().width() > button.width())
        button.setText(withoutSpaces(button.text()));
    const int missing = button.sizeHint().width() - button.width();
    if (button.testAttribute(Qt::WA_Resized) && missing > 0)
        button.setGeometry(button.x() - missing / 2, button.y(), button.width() + missing, button.height());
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
