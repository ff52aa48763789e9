#pragma once

#include "platform/Twips.h"

#include <QString>

// Names a control and puts it where the layout gives it, in twips.
template <typename Control>
Control* placed(Control* control, const QString& name, int left, int top, int width, int height)
{
    control->setObjectName(name);
    control->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return control;
}
