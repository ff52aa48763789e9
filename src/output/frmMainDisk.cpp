#include "shell/frmMain.h"

#include "output/diskTexts.h"
#include "transfers/FileView.h"
#include "output/frmSaveToDisk.h"
#include "platform/Prompts.h"

void frmMain::SaveToDiskCommand()
{
    // The grid is read again, so it shows the file as the bank file will carry it.
    if (fun == Mode::File)
        fileView().readAgain();
    // In history mode the dialog offers the files of the last history query.
    frmSaveToDisk dialog(strConn(), programFolder(), fun, historyRange.start, historyRange.end, this);
    Prompts::instance().run(dialog);
}
