#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's own pictures, painted at run time so no binary art ships
// with the sources: toolbar icons, the splash picture, the main window's
// background.
namespace Pictures {
QIcon toolbarIcon(const QString& key);
QPixmap splash(const QSize& size);
QPixmap background(const QSize& size);
}
