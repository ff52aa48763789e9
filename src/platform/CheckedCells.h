#pragma once

#include <QModelIndex>
#include <QString>
#include <optional>

// Why a typed cell value is refused, in the program's message.
struct CellRefusal {
    QString text;
    QString title;
};

// A grid model whose editable cells refuse some values. The grid's delegate
// asks before it commits, so the model never has to open a box while the
// view is still busy with its editor.
class CheckedCells {
public:
    virtual ~CheckedCells() = default;
    virtual std::optional<CellRefusal> refusal(const QModelIndex& index, const QString& typed) const = 0;
};
