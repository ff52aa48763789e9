#include "shell/frmMain.h"

#include "history/frmQuery.h"
#include "output/diskTexts.h"
#include "output/frmSaveToDisk.h"
#include "platform/Failure.h"
#include "platform/Prompts.h"
#include "platform/SharedTexts.h"

void frmMain::SaveToDiskCommand()
{
    // The grid is read again, so it shows the file as the bank file will carry it.
    if (fun == 2 && fileEntries)
        bindFileGrid();
    try {
        // In history mode the dialog offers the files of the last history query.
        frmSaveToDisk dialog(strConn, fun, frmQuery::startDate(), frmQuery::endDate(), this);
        Prompts::instance().run(dialog);
    } catch (const Failure& failure) {
        Prompts::instance().tell(failure.message(), SharedTexts::errorTitle);
    }
}
