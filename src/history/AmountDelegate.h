#pragma once

#include "platform/CheckedCellDelegate.h"

// A grid column of amounts: right-aligned, grouped by thousands; where the
// column is editable, a refused amount is never written.
class AmountDelegate : public CheckedCellDelegate {
    Q_OBJECT

public:
    using CheckedCellDelegate::CheckedCellDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
