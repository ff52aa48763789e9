// The whole-file writer on Windows: the same steps as on POSIX systems with
// the system's own calls. A staged file is held open without delete sharing,
// so a start-up of a second program cannot remove it while it is written;
// MoveFileExW writes each replace through, so there is no folder to sync.
#include "platform/WholeFile.h"

#include "platform/Failure.h"
#include "platform/StagedNames.h"
#include "platform/WindowsError.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <io.h>
#include <windows.h>

namespace {

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

[[noreturn]] void fail(const QString& text, const QString& target, DWORD error)
{
    throw SystemFailure(text.arg(QDir::toNativeSeparators(target), windowsReason(error)));
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

int createExclusive(const QString& target, QString& path)
{
    for (;;) {
        path = StagedNames::fresh(target);
        const HANDLE file = CreateFileW(native(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
        if (GetLastError() != ERROR_FILE_EXISTS)
            fail(FileTexts::notWritten, target, GetLastError());
    }
}

void writeAll(HANDLE file, const QByteArray& bytes, const QString& target)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qint64>(left, 1 << 30));
        if (!WriteFile(file, data, chunk, &written, nullptr))
            fail(FileTexts::notWritten, target, GetLastError());
        if (written == 0)
            fail(FileTexts::notWritten, target, ERROR_DISK_FULL);
        data += written;
        left -= written;
    }
}

void flush(HANDLE file, const QString& target)
{
    if (!FlushFileBuffers(file))
        fail(FileTexts::notWritten, target, GetLastError());
}

void closeHeld(int& fd)
{
    if (fd >= 0)
        _close(std::exchange(fd, -1));
}

bool replace(const QString& from, const QString& target)
{
    return MoveFileExW(native(from).c_str(), native(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

} // namespace

StagedFile::~StagedFile()
{
    closeHeld(m_fd);
    if (!m_path.isEmpty())
        DeleteFileW(native(m_path).c_str());
}

StagedFile StagedFile::write(const QString& target, const QByteArray& bytes)
{
    QString path;
    const int fd = createExclusive(target, path);
    StagedFile staged(target, path, fd);
    writeAll(handleOf(fd), bytes, target);
    flush(handleOf(fd), target);
    return staged;
}

StagedFile StagedFile::produce(const QString& target, const std::function<void(const QString&)>& fill)
{
    QString path;
    const int fd = createExclusive(target, path);
    StagedFile staged(target, path, fd);
    fill(path);
    flush(handleOf(staged.m_fd), target);
    return staged;
}

void StagedFile::putInPlace()
{
    // Held without delete sharing: the move needs it closed.
    closeHeld(m_fd);
    WholeFile::rename(m_path, m_target);
    m_path.clear();
}

void StagedFile::release()
{
    closeHeld(m_fd);
    m_path.clear();
}

void WholeFile::rename(const QString& from, const QString& target)
{
    // The old file stays under a second name until the replace is done.
    const QString backup = QFileInfo(target).isFile() ? keepBack(target) : QString();
    if (!replace(from, target)) {
        const DWORD error = GetLastError();
        if (!backup.isEmpty())
            DeleteFileW(native(backup).c_str());
        fail(FileTexts::notReplaced, target, error);
    }
    if (!backup.isEmpty())
        DeleteFileW(native(backup).c_str());
}

void WholeFile::moveOver(const QString& from, const QString& target)
{
    if (!replace(from, target))
        fail(FileTexts::notReplaced, target, GetLastError());
}

void WholeFile::remove(const QString& path)
{
    if (DeleteFileW(native(path).c_str()))
        return;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        fail(FileTexts::notReplaced, path, error);
}

void WholeFile::syncFolder(const QString& folder)
{
    // Every move was written through; a folder that is gone is still a failure.
    if (!QFileInfo(folder).isDir())
        fail(FileTexts::notWritten, folder, ERROR_PATH_NOT_FOUND);
}

QString WholeFile::keepBack(const QString& target)
{
    const QString backup = StagedNames::keptBack(target);
    if (CreateHardLinkW(native(backup).c_str(), native(target).c_str(), nullptr))
        return backup;
    // A diskette's file system has no links: a flushed copy instead.
    if (!CopyFileW(native(target).c_str(), native(backup).c_str(), TRUE))
        fail(FileTexts::notReplaced, target, GetLastError());
    const HANDLE copy = CreateFileW(native(backup).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool flushed = copy != INVALID_HANDLE_VALUE && FlushFileBuffers(copy);
    const DWORD error = GetLastError();
    if (copy != INVALID_HANDLE_VALUE)
        CloseHandle(copy);
    if (!flushed) {
        DeleteFileW(native(backup).c_str());
        fail(FileTexts::notReplaced, target, error);
    }
    return backup;
}

QStringList WholeFile::removeLeftovers(const QString& folder)
{
    QStringList removed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // A file another program still holds is being written right now:
        // it is open without delete sharing, so it stays.
        if (isLeftover(name) && DeleteFileW(native(dir.filePath(name)).c_str()))
            removed << name;
    }
    return removed;
}

QString WholeFile::reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
