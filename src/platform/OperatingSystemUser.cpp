/*
 * Looks up the account of the process's effective user id first, and falls back to the
 * environment, USER before USERNAME, when that gives no name.
 */
#include "platform/OperatingSystemUser.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

QString operatingSystemUserName()
{
#ifdef Q_OS_UNIX
    // The account itself, which a changed environment cannot rename.
    if (const passwd* account = getpwuid(geteuid()); account && account->pw_name && *account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
#endif
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}
