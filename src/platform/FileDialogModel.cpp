/*
 * Sits between Qt's file system model and a view, replacing the size, type and date texts and the
 * column captions with the program's own. What it does not word itself goes to the base class, as
 * do requests when the source is another kind of model.
 */
#include "platform/FileDialogModel.h"

#include "platform/fileTexts.h"

#include <QDateTime>
#include <QFileSystemModel>

namespace {
// The columns of Qt's file system model.
enum Column { Name, Size, Type, Modified };
}

QString FileDialogModel::sizeText(qint64 bytes)
{
    // Whole kilobytes, rounded up, grouped by thousands: 1 KB for 1 byte.
    const qint64 kilobytes = (bytes + 1023) / 1024;
    // 1,536,000 bytes make 1500, and the comma goes in at 4 - 3 = 1, giving 1,500. Three digits or
    // fewer start the loop at 0 or below and get none.
    QString digits = QString::number(kilobytes);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return FileTexts::kilobytes.arg(digits);
}

QVariant FileDialogModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || (role != Qt::DisplayRole && role != Qt::ToolTipRole) || index.column() == Name)
        return QIdentityProxyModel::data(index, role);
    // fileInfo() takes an index of the source model, so the proxy's own must be mapped first.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
    case Size:
        return info.isDir() ? QString() : sizeText(info.size());
    case Type:
        if (info.isDir())
            return FileTexts::folderType;
        // suffix() is what follows the last dot, so a.tar.gz is shown as GZ.
        return info.suffix().isEmpty() ? FileTexts::fileType : FileTexts::suffixType.arg(info.suffix().toUpper());
    case Modified:
        return info.lastModified().toString(QStringLiteral("yyyy/M/d HH:mm"));
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QVariant FileDialogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QIdentityProxyModel::headerData(section, orientation, role);
    // The order must match the Column enum, since section is used as the index.
    const QStringList captions{FileTexts::nameColumn, FileTexts::sizeColumn, FileTexts::typeColumn,
                               FileTexts::modifiedColumn};
    return section >= 0 && section < captions.size() ? QVariant(captions.at(section))
                                                     : QIdentityProxyModel::headerData(section, orientation, role);
}
