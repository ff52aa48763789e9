/*
 * Takes an exclusive flock on a file in the folder when constructed and drops it by closing the
 * descriptor, so the folder is held for the object's lifetime.
 */
#include "platform/FolderLock.h"

#include "platform/Failure.h"
#include "platform/FileModes.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString FolderLock::fileName()
{
    return QStringLiteral("ravarivo.lock");
}

FolderLock::FolderLock(const QString& folder)
{
    const QString path = QDir(folder).filePath(fileName());
    m_fd = FileModes::openCreating(path, O_RDWR);
    if (m_fd < 0)
        throw SystemFailure(FileTexts::notWritten.arg(QDir::toNativeSeparators(path), WholeFile::reason(errno)));
    // A signal interrupts the wait with EINTR; ask again.
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock()
{
    ::close(m_fd);
}
