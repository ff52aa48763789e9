#include "platform/OperatingSystemUser.h"

#include <windows.h>

QString operatingSystemUserName()
{
    // The account itself, which a changed environment cannot rename.
    wchar_t name[257];  // the longest user name and its end
    DWORD size = DWORD(std::size(name));
    if (GetUserNameW(name, &size) && size > 1)
        return QString::fromWCharArray(name, int(size - 1));
    return qEnvironmentVariable("USERNAME");
}
