#pragma once

#include "platform/Twips.h"

#include <QRect>
#include <QString>

// A place given in twips, as the layouts give it, in pixels.
inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// Names a control and puts it where the layout gives it, in twips.
template <typename Control>
Control* placed(Control* control, const QString& name, int left, int top, int width, int height)
{
    control->setObjectName(name);
    control->setGeometry(twipsRect(left, top, width, height));
    return control;
}
