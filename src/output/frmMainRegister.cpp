#include "shell/frmMain.h"

#include "db/Connection.h"
#include "output/DataReport1.h"
#include "output/RegisterStore.h"
#include "output/registerTexts.h"
#include "platform/Clock.h"

void frmMain::PrintRegister()
{
    if (!conn || (fun != Mode::File && fun != Mode::History))
        return;
    // As the save command does: the grid shows the file as stored.
    if (fun == Mode::File && fileEntries)
        bindFileGrid();
    const RegisterStore store(conn->db());
    RegisterData data = fun == Mode::File ? store.currentFile(fileno) : store.historyFile(selectedHistoryFileno());
    DataReport1(std::move(data), clock().today()).Show(this, programFolder());
}
