#include "shell/frmMain.h"

#include "db/Connection.h"

frmMain::frmMain(QString programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(std::move(programFolder))
{
    setWindowTitle(QStringLiteral("薪資轉帳登錄系統"));
}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {}
void frmMain::HideAllViews() {}
void frmMain::SetToolbarState(const QString&) {}
void frmMain::tbr_ButtonClick(const QString&) {}
void frmMain::AddEntryCommand() {}
void frmMain::DeleteCommand() {}
void frmMain::showHelp() {}
