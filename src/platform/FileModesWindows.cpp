// On Windows the folder's access list decides who reads a file: the clerk's
// data folder under %APPDATA% is his own, and what is made in it inherits
// that. There are no mode bits to set.
#include "platform/FileModes.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

bool FileModes::apply(int)
{
    return true;
}

bool FileModes::makeFolder(const QString& folder)
{
    if (QDir().mkpath(folder))
        return true;
    errno = EACCES;
    return false;
}

int FileModes::openCreating(const QString& path, int flags)
{
    return _wopen(QDir::toNativeSeparators(path).toStdWString().c_str(),
                  flags | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
