/*
 * Makes files and folders and sets their final mode in a second step. Each starts as 0600 or 0700,
 * so until that step nobody but the owner gets in, even where the group is to share it.
 */
#include "platform/FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

bool FileModes::apply(int fd)
{
    return ::fchmod(fd, fileMode()) == 0;
}

bool FileModes::makeFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    // The root is its own parent, which ends the recursion.
    if (parent != path && !makeFolder(parent))
        return false;
    // Another program may make the folder first; that counts as success.
    if (::mkdir(native(path).constData(), 0700) != 0)
        return errno == EEXIST && QFileInfo(path).isDir();
    // chmod, not mkdir's mode: the umask would narrow a group's bits, and
    // mkdir drops setgid.
    return ::chmod(native(path).constData(), folderMode()) == 0;
}

int FileModes::openCreating(const QString& path, int flags)
{
    // O_EXCL tells a new file from an existing one, whose mode is left alone.
    const int fd = ::open(native(path).constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (!apply(fd)) {
            // close may change errno, which the caller reads.
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    return ::open(native(path).constData(), (flags & ~O_CREAT) | O_CLOEXEC);
}
