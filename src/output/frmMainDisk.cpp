#include "shell/frmMain.h"

#include "output/diskTexts.h"
#include "output/frmSaveToDisk.h"
#include "platform/Failure.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"

void frmMain::SaveToDiskCommand()
{
    // The grid is read again, so it shows the file as the bank file will carry it.
    if (fun == Mode::File && fileEntries)
        bindFileGrid();
    try {
        // In history mode the dialog offers the files of the last history query.
        frmSaveToDisk dialog(strConn, fun, historyRange.start, historyRange.end, this);
        Prompts::instance().run(dialog);
    } catch (const Failure& failure) {
        Prompts::instance().tell(failure.message(), SharedTexts::errorTitle);
    }
}
