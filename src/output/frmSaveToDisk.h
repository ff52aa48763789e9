#pragma once

#include "output/DiskFileWriter.h"
#include "shell/Mode.h"

#include <QDate>
#include <QDialog>
#include <memory>
#include <optional>

class Connection;
class WriteBankFile;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The disk output dialog: the clerk moves transfer files from the current
// list into the selected list, browses for a folder and writes the bank
// file. Each visible list has a hidden list of the file numbers at the same
// indexes; every move carries the pair together.
class frmSaveToDisk : public QDialog {
    Q_OBJECT

public:
    // fun is the main window's mode: file mode lists the current files,
    // history mode the files cut off from sDate to eDate (the last query).
    // No bank file is written over a file of programFolder; the plan of a
    // write and the kept copy go there, on a server too.
    frmSaveToDisk(const QString& strConn, const QString& programFolder, Mode fun, const QDate& sDate,
                  const QDate& eDate, QWidget* parent = nullptr);
    ~frmSaveToDisk() override;

    void FillOutputLists();
    // The control totals of the selected files, from the writer itself.
    void ShowTotals();
    bool WriteDiskFile();
    // What the last successful WriteDiskFile wrote.
    const std::optional<DiskFileResult>& lastResult() const { return m_lastResult; }

    void lstCurrent_Click();
    void lstSelected_Click();
    void lstCurrent_DblClick();
    void lstSelected_DblClick();
    void cmdTR_Click();
    void cmdTL_Click();
    void cmdBrowser_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* Label1 = nullptr;
    QLabel* lblPath = nullptr;
    QPushButton* cmdBrowser = nullptr;
    QGroupBox* Frame1 = nullptr;
    QListWidget* lstCurrent = nullptr;
    QPushButton* cmdTR = nullptr;
    QPushButton* cmdTL = nullptr;
    QGroupBox* Frame2 = nullptr;
    QListWidget* lstSelected = nullptr;
    QLabel* lblTotals = nullptr;  // "筆數：N　總金額：M" of the selected files
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QListWidget* lstCurrKey = nullptr;  // never visible
    QListWidget* lstSelKey = nullptr;   // never visible

private:
    void buildControls();
    void connectHandlers();
    QStringList selectedKeys() const;
    DiskFileSource source() const;
    WriteBankFile bankFile() const;

    std::unique_ptr<Connection> conn;
    QString m_programFolder;
    Mode m_fun;
    QDate m_sDate, m_eDate;
    std::optional<DiskFileResult> m_lastResult;
};
