#pragma once

#include <QString>

// What a restore must not forget: the bank files written, and the audit rows
// recorded, since the backup was made. The database being put back (at
// restoredPath, not yet in place) takes from the company's current database
// every row of the record of bank files (diskfile_log, diskfile_record) and
// of the audit beyond its own last one, so a payment made after the backup
// is still known to the duplicate checks and the record of who did what
// stays whole. A table either file lacks is left as it is. Company files on
// a folder only. Throws Failure.
namespace RestoreCarry {
void carryForward(const QString& restoredPath, const QString& currentPath);
}
