#include "shell/frmMain.h"

#include "output/diskTexts.h"
#include "output/frmSaveToDisk.h"
#include "platform/Failure.h"
#include "platform/Prompts.h"

void frmMain::SaveToDiskCommand()
{
    try {
        frmSaveToDisk dialog(strConn, fun, {}, {}, this);
        Prompts::instance().run(dialog);
    } catch (const Failure& failure) {
        Prompts::instance().tell(failure.message(), DiskTexts::kErrorTitle);
    }
}
