#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QAction;
class QTableView;

// The open file's commands on the client's sheet, on its grid's context
// menu: 匯入金額 (the import dialog, then the core's AmountImport with the
// clerk answering its questions) and 匯出金額表 (the sheet written for the
// client to fill in). The menu shows only while a file is open.
class FileSheetMenu : public QObject {
    Q_OBJECT

public:
    struct OpenFile {
        QString strConn;
        QString fileno;
        QString programFolder;
    };
    // openFile: the file the grid shows, nothing outside file mode;
    // imported: after the file's amounts changed.
    FileSheetMenu(QTableView* grid, std::function<std::optional<OpenFile>()> openFile,
                  std::function<void()> imported);

    void importAmounts();
    void exportSheet();

    QAction* actImportAmounts = nullptr;
    QAction* actExportSheet = nullptr;

private:
    void showMenu(const QPoint& at);

    QTableView* m_grid;
    std::function<std::optional<OpenFile>()> m_openFile;
    std::function<void()> m_imported;
};
