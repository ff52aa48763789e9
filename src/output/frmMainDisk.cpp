#include "shell/frmMain.h"

#include "history/HistoryDate.h"
#include "history/frmQuery.h"
#include "output/diskTexts.h"
#include "output/frmSaveToDisk.h"
#include "platform/Failure.h"
#include "platform/Prompts.h"

void frmMain::SaveToDiskCommand()
{
    // The clerk may have changed amounts in the grid: show the file as stored.
    if (fun == 2 && fileEntries)
        bindFileGrid();
    try {
        // In history mode the dialog offers the files of the last history query.
        frmSaveToDisk dialog(strConn, fun, HistoryDate::parse(frmQuery::SDate), HistoryDate::parse(frmQuery::EDate),
                             this);
        Prompts::instance().run(dialog);
    } catch (const Failure& failure) {
        Prompts::instance().tell(failure.message(), DiskTexts::kErrorTitle);
    }
}
