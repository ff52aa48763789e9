/*
 * Holds the folder through a lock on a file in it: the constructor opens the file and waits for
 * the lock, and the destructor closes it, which gives the lock up.
 */
#include "platform/FolderLock.h"

#include "platform/Failure.h"
#include "platform/WindowsError.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <io.h>
#include <windows.h>

QString FolderLock::fileName()
{
    return QStringLiteral("ravarivo.lock");
}

FolderLock::FolderLock(const QString& folder)
{
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(fileName()));
    // Full sharing lets several programs open the file at once, so they meet at the lock below
    // instead of failing here.
    const HANDLE file = CreateFileW(path.toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw SystemFailure(FileTexts::notWritten.arg(path, windowsReason(GetLastError())));
    // The whole file, waiting: the lock goes with the handle, so with the process.
    OVERLAPPED whole {};
    LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
    // The descriptor takes over the handle, so _close closes both.
    m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
}

FolderLock::~FolderLock()
{
    _close(m_fd);
}
