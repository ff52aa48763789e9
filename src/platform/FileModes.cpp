#include "platform/FileModes.h"

#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<FileModes::Sharing> chosen{FileModes::Sharing::Owner};
constexpr int maxLinks = 40;  // as the system's own resolution gives up

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

void FileModes::setSharing(Sharing sharing)
{
    chosen = sharing;
}

FileModes::Sharing FileModes::sharing()
{
    return chosen;
}

FileModes::Sharing FileModes::sharingOf(const QString& value)
{
    return value.trimmed().compare(u"group", Qt::CaseInsensitive) == 0 ? Sharing::Group : Sharing::Owner;
}

mode_t FileModes::fileMode()
{
    return sharing() == Sharing::Group ? 0660 : 0600;
}

mode_t FileModes::folderMode()
{
    // setgid: what is made inside keeps the folder's group.
    return sharing() == Sharing::Group ? 02770 : 0700;
}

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
    if (parent != path && !makeFolder(parent))
        return false;
    if (::mkdir(native(path).constData(), 0700) != 0)
        return errno == EEXIST && QFileInfo(path).isDir();
    // chmod, not mkdir's mode: the umask would narrow a group's bits, and
    // mkdir drops setgid.
    return ::chmod(native(path).constData(), folderMode()) == 0;
}

int FileModes::openCreating(const QString& path, int flags)
{
    const int fd = ::open(native(path).constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (!apply(fd)) {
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

QString FileModes::linkedFile(const QString& path)
{
    QString file = path;
    for (int depth = 0; QFileInfo(file).isSymLink(); ++depth) {
        if (depth == maxLinks)
            throw Failure(FileTexts::notWritten.arg(QDir::toNativeSeparators(path), WholeFile::reason(ELOOP)));
        file = QFileInfo(file).symLinkTarget();
    }
    return file;
}
