#pragma once

#include "db/AuditTrail.h"

#include <QDialog>

class QTableWidget;

// A company's record of who changed what, oldest first, to read only.
class frmAudit : public QDialog {
    Q_OBJECT

public:
    frmAudit(const QList<AuditRow>& rows, QWidget* parent = nullptr);

    QTableWidget* dgAudit = nullptr;

private:
    void fitColumns();
};
