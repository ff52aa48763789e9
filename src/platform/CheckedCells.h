#pragma once

#include "platform/Refusal.h"

#include <QModelIndex>
#include <QString>
#include <optional>

// A grid model whose editable cells refuse some values. The grid's delegate
// asks before it commits, so the model never has to open a box while the
// view is still busy with its editor.
class CheckedCells {
public:
    virtual ~CheckedCells() = default;
    virtual std::optional<Refusal> refusal(const QModelIndex& index, const QString& typed) const = 0;
};
