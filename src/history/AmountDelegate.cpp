/*
 * Draws amounts through formatAmount, ignoring the view's locale; a value that does not convert to
 * a number shows as 0.
 */
#include "history/AmountDelegate.h"

#include "rules/Amount.h"

QString AmountDelegate::displayText(const QVariant& value, const QLocale&) const
{
    return formatAmount(value.toLongLong());
}

void AmountDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base class fills in the alignment too, so it must run before the line below.
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}
