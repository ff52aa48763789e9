#include "platform/JoinPath.h"

#include <QDir>

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    // In the system's own form, so every message shows the path as the clerk
    // types it (backslashes and a drive letter on Windows).
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return QDir::toNativeSeparators(folder + name);
    return QDir::toNativeSeparators(folder + u'/' + name);
}

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
