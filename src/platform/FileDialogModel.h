#pragma once

#include <QIdentityProxyModel>

// The file dialog's list as a clerk in Taiwan reads it: Chinese column names,
// sizes in KB as the desktop shows them, types such as "資料夾" and "TXT 檔案",
// and dates in the program's own form (2026/12/21 09:05), never elided.
class FileDialogModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString sizeText(qint64 bytes);
};
