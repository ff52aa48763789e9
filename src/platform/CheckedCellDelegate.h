#pragma once

#include "platform/CheckedCells.h"

#include <QPersistentModelIndex>
#include <QFont>
#include <QHash>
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
    // The size of a cell as the style gives it, a plain text measured once:
    // fitting a column asks for a thousand rows, and the rows of a long
    // file repeat their memo, their accounts and many amounts.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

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

    // What a plain text's size depends on besides the text; the sizes
    // kept are dropped when it changes.
    struct Measure {
        QFont font;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QStyleOptionViewItem::ViewItemFeatures features;
        QSize rect;  // wrapping reads the cell's width
        const QStyle* style = nullptr;
        bool operator==(const Measure&) const = default;
    };

    QAbstractItemView* m_view;
    std::function<bool(const QModelIndex&)> m_gate;
    mutable Measure m_measure;
    mutable QHash<QString, QSize> m_sizes;  // by text, in m_measure
    mutable bool m_refusing = false;  // one message per refused edit
};
