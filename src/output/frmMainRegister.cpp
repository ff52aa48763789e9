/*
 * Shows the register of the current file or of the selected history file, read from the database
 * and dated today.
 */
#include "shell/frmMain.h"

#include "db/Connection.h"
#include "output/DataReport1.h"
#include "output/RegisterStore.h"
#include "output/registerTexts.h"
#include "platform/Clock.h"
#include "transfers/FileView.h"

void frmMain::PrintRegister()
{
    // The connection is dereferenced below, and the other modes have no file to print.
    if (!conn || (fun != Mode::File && fun != Mode::History))
        return;
    // As the save command does: the grid shows the file as stored.
    if (fun == Mode::File)
        fileView().readAgain();
    const RegisterStore store(conn->db());
    RegisterData data = fun == Mode::File ? store.currentFile(fileView().fileno()) : store.historyFile(selectedHistoryFileno());
    DataReport1(std::move(data), clock().today()).Show(this, programFolder());
}
