#pragma once

#include "platform/CheckedCells.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;

// Edits a grid's cells and refuses what the model's CheckedCells refuses.
// A refused value is never written: the message is shown once the view has
// finished with its editor, and the clerk is back in the cell with what he
// typed, so he can mend it or leave it with Esc. Enter commits and closes
// the editor itself, once, before the key walks on.
class CheckedCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CheckedCellDelegate(QAbstractItemView* view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Asked before an editor opens; false leaves the cell as it is. The
    // place for a question to the clerk, which the model may not ask.
    void setEditGate(std::function<bool(const QModelIndex&)> gate) { m_gate = std::move(gate); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    std::optional<Refusal> refusalOf(QWidget* editor) const;
    // Shows the refusal after the current event and returns to the cell.
    void refuseLater(QWidget* editor, const Refusal& refusal) const;
    void returnToCell(QPointer<QWidget> editor, const QPersistentModelIndex& index, const QString& typed,
                      const Refusal& refusal);

    QAbstractItemView* m_view;
    std::function<bool(const QModelIndex&)> m_gate;
    mutable bool m_refusing = false;  // one message per refused edit
};
