#pragma once

#include "settings/Backups.h"

#include <QDialog>
#include <optional>

class QListWidget;

// The backups to choose from for a restore, newest first. Hands back the
// folder of the one chosen.
class frmBackups : public QDialog {
    Q_OBJECT

public:
    frmBackups(const QList<BackupInfo>& backups, QWidget* parent = nullptr);

    std::optional<BackupInfo> chosen() const;

    QListWidget* lstBackups = nullptr;

private:
    QList<BackupInfo> m_backups;
};
