#include "shell/frmMain.h"

#include "platform/Failure.h"
#include "platform/FailureReport.h"
#include "platform/Prompts.h"
#include "settings/Backups.h"
#include "settings/CompanySettings.h"
#include "settings/backupTexts.h"

bool frmMain::MakeAutomaticBackup()
{
    return reportingFailure([this] {
        try {
            Backups(programFolder(), clock()).make(BackupInfo::Kind::Automatic);
        } catch (const Failure& failure) {
            throw Failure(BackupTexts::automaticFailed.arg(failure.message()));
        }
    });
}

void frmMain::RestoreBackup(const BackupInfo& backup)
{
    // The restored file replaces the one the window's connections read: they
    // are all closed first and opened again on the restored company.
    const int index = CompanyRegistry::companyOfDatabase(DBName).value_or(0);
    closeCompany();
    reportingFailure([&] {
        const QString kept = Backups(programFolder(), clock()).restore(backup.path);
        Prompts::instance().tell(BackupTexts::restored.arg(backup.made.toString(BackupTexts::timeFormat), kept));
    });
    followOpenCompany(index < CompanySettings(programFolder()).count() ? index : 0);
}
