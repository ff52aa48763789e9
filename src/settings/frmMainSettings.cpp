#include "shell/frmMain.h"

#include "platform/Prompts.h"
#include "settings/CompanySettings.h"
#include "settings/frmConfig.h"

void frmMain::ShowSettings()
{
    frmConfig dialog(programFolder(), CompanySettings::companyOfDatabase(DBName), this);
    Prompts::instance().run(dialog);
}
