/*
 * Edits grid cells so that a value the model refuses is not written. Each editor carries the index
 * of its cell; focus loss, Enter, Tab and the view's own commit all put the typed text to the
 * model's CheckedCells. A refusal is queued, shown after the current event, and then the cell is
 * opened again with the same text. The flag m_refusing joins these routes, so one edit brings one
 * message. Cell sizes are kept by text to spare repeated measuring.
 */
#include "platform/CheckedCellDelegate.h"

#include "platform/Prompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {
const char* const cellProperty = "checkedCell";

// A persistent index follows its cell when rows are inserted or removed and turns invalid when the
// cell goes.
QPersistentModelIndex cellOf(const QWidget* editor)
{
    return editor->property(cellProperty).value<QPersistentModelIndex>();
}

QString typedText(const QWidget* editor)
{
    // An editor that is not a line edit is checked as empty text.
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    return line ? line->text() : QString();
}
}

CheckedCellDelegate::CheckedCellDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), m_view(view) {}

QWidget* CheckedCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    // Without an editor the view does not start editing.
    if (m_gate && !m_gate(index))
        return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setProperty(cellProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    return editor;
}

QSize CheckedCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A size set by the model itself takes precedence over the measuring below.
    if (index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    const auto measure = [&] {
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), cell.widget);
    };
    // Anything but a text (an icon, a check box) is measured every time.
    if (cell.features & ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText))
        return measure();
    // All of these must match for a kept size to be reused; a new font or column width, for
    // example, starts the store afresh.
    const Measure in{cell.font, cell.displayAlignment, cell.direction, cell.features, cell.rect.size(), style};
    // A few thousand texts are a file's worth; more are let go.
    if (!(in == m_measure) || m_sizes.size() > 4096) {
        m_measure = in;
        m_sizes.clear();
    }
    auto found = m_sizes.constFind(cell.text);
    if (found == m_sizes.cend())
        found = m_sizes.insert(cell.text, measure());
    return *found;
}

std::optional<Refusal> CheckedCellDelegate::refusalOf(QWidget* editor) const
{
    const QPersistentModelIndex index = cellOf(editor);
    // A model that does not implement CheckedCells refuses nothing, and neither does a cell that
    // no longer exists.
    const auto* checked = dynamic_cast<const CheckedCells*>(index.model());
    if (!index.isValid() || !checked)
        return std::nullopt;
    return checked->refusal(index, typedText(editor));
}

void CheckedCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The view commits on its own when the current cell changes.
    if (const auto refusal = refusalOf(editor)) {
        // Returning without the base call leaves the model's value untouched.
        refuseLater(editor, *refusal);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool CheckedCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    // Returning true keeps the event from the base class, which would commit the text and close
    // the editor.
    if (event->type() == QEvent::FocusOut) {
        // The refusal's own box takes the focus: the edit stays open.
        if (m_refusing)
            return true;
        if (const auto refusal = refusalOf(editor)) {
            refuseLater(editor, *refusal);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Tab and Backtab are only checked here; when accepted, they go on to the base class,
        // which commits and moves.
        if (enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            if (m_refusing)
                return true;
            if (const auto refusal = refusalOf(editor)) {
                refuseLater(editor, *refusal);
                return true;
            }
        }
        if (enter) {
            // Committed here and now; the key goes on to the grid, whose
            // walk to the next row then finds no editor left to commit.
            emit commitData(editor);
            // NoHint closes the editor without opening another cell.
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// The flag is set before the timer starts, so a second refusal of the same edit is dropped. Text
// and index are copied now because the view may delete the editor before the timer fires; the
// QPointer then reads as null. With the delegate as context, the call is dropped if the delegate
// is destroyed first.
void CheckedCellDelegate::refuseLater(QWidget* editor, const Refusal& refusal) const
{
    if (m_refusing)
        return;
    m_refusing = true;
    auto* self = const_cast<CheckedCellDelegate*>(this);
    QTimer::singleShot(0, self, [self, editor = QPointer<QWidget>(editor), index = cellOf(editor),
                                 typed = typedText(editor), refusal] {
        self->returnToCell(editor, index, typed, refusal);
    });
}

void CheckedCellDelegate::returnToCell(QPointer<QWidget> editor, const QPersistentModelIndex& index,
                                       const QString& typed, const Refusal& refusal)
{
    Prompts::instance().tell(refusal.text, refusal.title);
    // Cleared only after the message, so the focus loss it causes is not checked again, and before
    // the return to the cell, so the next attempt is.
    m_refusing = false;
    if (!index.isValid() || m_view->model() != index.model())
        return;  // the grid shows something else by now
    if (!editor || m_view->indexWidget(index) != editor) {
        // The view closed the editor when the clerk moved away: open it again.
        m_view->setCurrentIndex(index);
        // Goes through createEditor, so the edit gate is asked again and may leave the cell
        // without an editor.
        m_view->edit(index);
        editor = m_view->indexWidget(index);
        if (auto* line = qobject_cast<QLineEdit*>(editor.data()))
            line->setText(typed);
    }
    if (!editor)
        return;
    m_view->activateWindow();  // the box had it
    editor->setFocus();
    // With the text selected, typing replaces the refused value at once.
    if (auto* line = qobject_cast<QLineEdit*>(editor.data()))
        line->selectAll();
}
