#pragma once

#include "sheets/AmountImport.h"

#include <QDialog>
#include <memory>
#include <optional>

class Connection;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// What the import dialog hands back: the sheet as read and the client's
// control totals, for the core's AmountImport to check again and write.
struct SheetToImport {
    QString path;
    QList<SheetLine> lines;
    ControlTotals controls;
};

// The client's sheet for the open file and his control totals. The dialog
// reads the sheet and checks it against the file as the import will (its
// own connection, reading only), shows the three figures side by side (the
// sheet's, the client's, the difference) and every refusal with its line;
// 匯入 is possible only when there is none. It writes nothing.
class frmImportAmounts : public QDialog {
    Q_OBJECT

public:
    frmImportAmounts(const QString& strConn, const QString& fileno, QWidget* parent = nullptr);
    ~frmImportAmounts() override;

    // After 匯入; nothing when cancelled.
    const std::optional<SheetToImport>& chosen() const { return m_chosen; }

    void cmdBrowse_Click();
    void readSheet();   // txtSheet's sheet read and checked against the file
    void showCheck();   // the figures and refusals for the sheet and the totals typed

    QLineEdit* txtSheet = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLineEdit* txtCount = nullptr;
    QLineEdit* txtTotal = nullptr;
    QLineEdit* txtHash = nullptr;
    QTableWidget* grdFigures = nullptr;
    QLabel* lblFaults = nullptr;
    QListWidget* lstFaults = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void createControls();
    void showFigures(const QList<ControlFigure>& figures);
    void accept() override;

    std::unique_ptr<Connection> m_conn;
    QString m_fileno;
    QString m_readPath;                  // the sheet m_plan is of
    QList<SheetLine> m_lines;
    std::optional<AmountImportPlan> m_plan;
    QString m_readFault;                 // why the sheet could not be read
    std::optional<SheetToImport> m_chosen;
};
