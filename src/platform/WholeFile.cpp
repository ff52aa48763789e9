/*
 * Replaces files whole: the new content goes into a temporary file beside the target, is synced,
 * and is then renamed over it. A StagedFile owns that temporary file until putInPlace() or
 * release() clears its path; destroyed earlier, it deletes it. WholeFile::rename() also keeps the
 * old file back and syncs the folder, restoring the old state if the sync fails. The descriptor a
 * StagedFile holds carries a lock, by which removeLeftovers() tells abandoned files from those
 * still being written.
 */
#include "platform/WholeFile.h"

#include "platform/Failure.h"
#include "platform/StagedNames.h"
#include "platform/FileModes.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The error is passed in as a number because cleanup calls made before the throw may overwrite
// errno.
[[noreturn]] void fail(const QString& text, const QString& target, int error)
{
    throw SystemFailure(text.arg(QDir::toNativeSeparators(target), WholeFile::reason(error)));
}

// Returns the open descriptor and sets path to the name that was free. O_EXCL makes the creation
// fail if the name exists, so no existing file is ever opened here.
int createExclusive(const QString& target, QString& path)
{
    for (;;) {
        path = StagedNames::fresh(target);
        const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (!FileModes::apply(fd)) {
                const int error = errno;
                ::close(fd);
                ::unlink(native(path).constData());
                fail(FileTexts::notWritten, target, error);
            }
            // Held while the file is staged: a start-up that finds it knows a
            // living program is writing it.
            ::flock(fd, LOCK_EX);
            return fd;
        }
        // A taken name just means another round with a new random tag; any other error ends the
        // loop.
        if (errno != EEXIST)
            fail(FileTexts::notWritten, target, errno);
    }
}

void writeAll(int fd, const QByteArray& bytes, const QString& target)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that makes no progress sets no errno, so it is reported as a full disk instead
        // of looping forever.
        if (written <= 0)
            fail(FileTexts::notWritten, target, written < 0 ? errno : ENOSPC);
        // A write may be partial: with 10 bytes left and 4 written, the next round starts 4 bytes
        // on with 6 left.
        data += written;
        left -= written;
    }
}

// Opens the file anew by its path, since the fill function writes through a descriptor of its own;
// fsync flushes the file's data whichever descriptor wrote it.
void syncFile(const QString& path, const QString& target)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(FileTexts::notWritten, target, errno);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        fail(FileTexts::notWritten, target, error);
}

// 0 once the folder's entries are on disk, else the system's error.
int fsyncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    return synced == 0 ? 0 : error;
}

} // namespace

// An empty path means the file was placed, released or moved to another object. The name is
// deleted before the descriptor is closed, so the lock lasts until the file is gone.
StagedFile::~StagedFile()
{
    if (!m_path.isEmpty())
        ::unlink(native(m_path).constData());
    if (m_fd >= 0)
        ::close(m_fd);
}

StagedFile StagedFile::write(const QString& target, const QByteArray& bytes)
{
    return produce(target, [&](const QString& path) {
        // A second descriptor for writing; the one from createExclusive() stays open for its lock.
        const int fd = ::open(native(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            fail(FileTexts::notWritten, target, errno);
        try {
            writeAll(fd, bytes, target);
        } catch (...) {
            ::close(fd);
            throw;
        }
        // Some file systems report a failed write only on close, so its result counts too.
        if (::close(fd) != 0)
            fail(FileTexts::notWritten, target, errno);
    });
}

StagedFile StagedFile::produce(const QString& named, const std::function<void(const QString&)>& fill)
{
    // A link stays a link: its file is the one replaced.
    const QString target = FileModes::linkedFile(named);
    QString path;
    const int fd = createExclusive(target, path);
    // From here the object owns both name and descriptor, so an exception from fill or the sync
    // removes the temporary file.
    StagedFile staged(target, path, fd);
    fill(path);
    syncFile(path, target);
    return staged;
}

void StagedFile::putInPlace()
{
    WholeFile::rename(m_path, m_target);
    // Reached only on success; if the rename throws, the path is still set and the destructor
    // cleans up.
    m_path.clear();
}

void StagedFile::release()
{
    // Leaves the file on disk under its temporary name; the lock still ends with the object.
    m_path.clear();
}

void WholeFile::rename(const QString& from, const QString& named)
{
    const QString target = FileModes::linkedFile(named);
    const QString folder = QFileInfo(target).absolutePath();
    // The old file is kept back under a second name until the new one is
    // known to last, so a folder that cannot be synced gets it back.
    const bool existed = QFileInfo::exists(target);
    // Empty when the target is missing or is no regular file, and the branches below then have
    // nothing to restore.
    const QString backup = QFileInfo(target).isFile() ? keepBack(target) : QString();
    if (::rename(native(from).constData(), native(target).constData()) != 0) {
        const int error = errno;
        if (!backup.isEmpty())
            ::unlink(native(backup).constData());
        fail(FileTexts::notReplaced, target, error);
    }
    // The rename has happened but may not survive a crash. With a backup the old file is renamed
    // back; without one, a target that did not exist before is removed again.
    if (const int error = fsyncFolder(folder)) {
        if (!backup.isEmpty())
            ::rename(native(backup).constData(), native(target).constData());
        else if (!existed)
            ::unlink(native(target).constData());
        fail(FileTexts::notReplaced, target, error);
    }
    if (!backup.isEmpty())
        ::unlink(native(backup).constData());
}

void WholeFile::moveOver(const QString& from, const QString& target)
{
    // Keeps no backup and syncs nothing; syncFolder() is the separate step that makes the move
    // last.
    if (::rename(native(from).constData(), native(target).constData()) != 0)
        fail(FileTexts::notReplaced, target, errno);
}

void WholeFile::remove(const QString& path)
{
    // A file that is already gone counts as removed.
    if (::unlink(native(path).constData()) != 0 && errno != ENOENT)
        fail(FileTexts::notReplaced, path, errno);
}

void WholeFile::syncFolder(const QString& folder)
{
    if (const int error = fsyncFolder(folder))
        fail(FileTexts::folderNotSynced, folder, error);
}

QString WholeFile::keepBack(const QString& target)
{
    const QString backup = StagedNames::keptBack(target);
    // A hard link gives the old content a second name without copying, and the target stays in
    // place throughout.
    if (::link(native(target).constData(), native(backup).constData()) == 0)
        return backup;
    // These errors mean that a link cannot be made here, or that the file has too many; the
    // content is copied instead. Others are failures.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
        fail(FileTexts::notReplaced, target, errno);
    QFile old(target);
    if (!old.open(QIODevice::ReadOnly))
        fail(FileTexts::notReplaced, target, errno);
    const QByteArray bytes = old.readAll();
    const int fd = ::open(native(backup).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(FileTexts::notReplaced, target, errno);
    try {
        if (!FileModes::apply(fd))
            fail(FileTexts::notReplaced, target, errno);
        writeAll(fd, bytes, target);
        // The copy must be on disk before the caller renames over the target, as it is then all
        // that remains of the old content.
        if (::fsync(fd) != 0)
            fail(FileTexts::notReplaced, target, errno);
    } catch (const Failure&) {
        ::close(fd);
        ::unlink(native(backup).constData());
        throw;
    }
    ::close(fd);
    return backup;
}

QStringList WholeFile::removeLeftovers(const QString& folder)
{
    QStringList removed;
    const QDir dir(folder);
    // Staged names begin with a dot, so they are listed only with the Hidden filter.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isLeftover(name))
            continue;
        const QByteArray path = native(dir.filePath(name));
        // With O_NOFOLLOW a symbolic link fails to open and is skipped.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A file another program still holds is being written right now.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (free && ::unlink(path.constData()) == 0)
            removed << name;
        ::close(fd);
    }
    // Makes the deletions last; if this sync fails it throws, and the list of names is not
    // returned.
    if (!removed.isEmpty())
        syncFolder(folder);
    return removed;
}

QString WholeFile::reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
