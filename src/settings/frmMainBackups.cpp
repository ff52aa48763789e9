#include "shell/frmMain.h"

#include "platform/Failure.h"
#include "platform/FailureReport.h"
#include "platform/PromptQuestions.h"
#include "platform/Prompts.h"
#include "settings/Backups.h"
#include "settings/CompanySettings.h"
#include "settings/backupTexts.h"

void frmMain::RestoreBackup(const BackupInfo& backup)
{
    // The restored file replaces the one the window's connections read: they
    // are all closed first and opened again on the restored company.
    // Only the company shown is restored; the others stay as they are.
    const int index = CompanyRegistry::companyOfDatabase(DBName).value_or(0);
    bool closed = false;
    PromptQuestions questions;
    reportingFailure([&] {
        const auto kept = Backups(programFolder(), clock()).restore(backup.path, questions, index, [&] {
            closeCompany();
            closed = true;
        });
        if (kept)
            Prompts::instance().tell(BackupTexts::restored.arg(backup.made.toString(BackupTexts::timeFormat), *kept));
    });
    if (closed)
        followOpenCompany(index < CompanySettings(programFolder()).count() ? index : 0);
}
