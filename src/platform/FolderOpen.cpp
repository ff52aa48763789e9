/*
 * Shares a folder between programs through flock on a lock file: FolderOpen takes a shared lock,
 * and Alone asks for an exclusive one without waiting and throws when refused. Inside the process
 * a table under one mutex keeps a single descriptor per folder and counts its users, and Alone
 * converts the lock on that same descriptor. The first FolderOpen of a folder also tries to leave
 * a locked name file, which a refused Alone in another program reads to say who is in the way.
 */
#include "platform/FolderOpen.h"

#include "platform/Failure.h"
#include "platform/OperatingSystemUser.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString namePrefix = QStringLiteral(".ravarivo-open.");

// The lock of each folder this program holds open, by its absolute path.
struct Held {
    // One descriptor per folder, because flock treats a second open of the same file as another
    // holder: Alone would then be refused by its own program's shared lock.
    int fd = -1;
    int users = 0;
};
// Each use of this table runs under heldMutex.
QHash<QString, Held>& held()
{
    static QHash<QString, Held> folders;
    return folders;
}
QMutex& heldMutex()
{
    static QMutex mutex;
    return mutex;
}

QString hostName()
{
    // Zeroed, with the last byte never offered, so a cut-off name still ends in a zero.
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? QString::fromLocal8Bit(name) : QString();
}

// The name file of this program.
QString ownNameFile()
{
    // Process ids repeat from one machine to the next; the host keeps them apart in a shared
    // folder.
    return namePrefix + hostName() + u'.' + QString::number(::getpid());
}

QString keyOf(const QString& folder)
{
    return QDir(folder).absolutePath();
}

int openLock(const QString& folder)
{
    const QString path = QDir(folder).filePath(FolderOpen::fileName());
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw SystemFailure(FileTexts::notWritten.arg(QDir::toNativeSeparators(path), WholeFile::reason(errno)));
    return fd;
}

void lock(int fd, int how)
{
    while (::flock(fd, how) != 0 && errno == EINTR) {
    }
}

// The users and hosts of the other programs that hold the folder open, as
// their name files say; a name file nobody holds any more is removed.
QStringList othersIn(const QString& folder, const QString& own)
{
    QStringList others;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({namePrefix + u'*'}, QDir::Files | QDir::Hidden)) {
        if (name == own)
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A running program keeps a shared lock on its name file, so an exclusive lock granted
        // here is taken to mean that its program has ended.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.constData());
        } else {
            QFile file;
            // QFile does not close a descriptor it was handed, so the close below is still needed.
            if (file.open(fd, QIODevice::ReadOnly))
                others << QString::fromUtf8(file.readAll()).trimmed();
        }
        ::close(fd);
    }
    // A name file may be read before its line is written, and one user may run several programs.
    others.removeAll(QString());
    others.removeDuplicates();
    return others;
}

} // namespace

QString FolderOpen::fileName()
{
    return QStringLiteral("ravarivo.open");
}

bool FolderOpen::isNameFile(const QString& fileName)
{
    return fileName.startsWith(namePrefix);
}

FolderOpen::FolderOpen(const QString& folder) : m_key(keyOf(folder))
{
    if (!QFileInfo(folder).isDir()) {
        // An empty key tells the destructor that no table entry is counted for this object.
        m_key.clear();
        return;
    }
    {
        const QMutexLocker guard(&heldMutex());
        Held& entry = held()[m_key];
        // The first object raises users from 0 to 1 and goes on to open and lock; a second makes
        // it 2 and returns, with no name file of its own.
        if (entry.users++ > 0)
            return;
        entry.fd = ::open(QFile::encodeName(QDir(folder).filePath(fileName())).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (entry.fd < 0) {
            held().remove(m_key);
            m_key.clear();
            return;
        }
        lock(entry.fd, LOCK_SH);
    }
    // Only for a refusal's words: a folder this cannot be written to is
    // still held open.
    const QString host = hostName();
    m_nameFile = QDir(folder).filePath(ownNameFile());
    m_nameFd = ::open(QFile::encodeName(m_nameFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_nameFd >= 0) {
        lock(m_nameFd, LOCK_SH);
        const QByteArray line = (operatingSystemUserName() + u'@' + host).toUtf8() + '\n';
        if (::write(m_nameFd, line.constData(), line.size()) != line.size()) {
            // Nothing depends on it.
        }
    }
}

FolderOpen::~FolderOpen()
{
    if (m_nameFd >= 0) {
        ::unlink(QFile::encodeName(m_nameFile).constData());
        ::close(m_nameFd);
    }
    if (m_key.isEmpty())
        return;
    const QMutexLocker guard(&heldMutex());
    Held& entry = held()[m_key];
    // Only the last user closes the descriptor, and with it the lock.
    if (--entry.users > 0)
        return;
    ::close(entry.fd);
    held().remove(m_key);
}

FolderOpen::Alone::Alone(const QString& folder) : m_key(keyOf(folder))
{
    int fd = -1;
    {
        const QMutexLocker guard(&heldMutex());
        if (const auto entry = held().constFind(m_key); entry != held().constEnd())
            fd = entry->fd;
    }
    // Not open in this program: m_ownFd marks a descriptor that the destructor must close rather
    // than turn back to a shared lock.
    if (fd < 0)
        fd = m_ownFd = openLock(folder);
    int taken = 0;
    while ((taken = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (taken == 0)
        return;
    // Refused: a failed change of a shared lock may have dropped it.
    if (m_ownFd >= 0)
        ::close(m_ownFd);
    else
        lock(fd, LOCK_SH);
    const QStringList others = othersIn(folder, ownNameFile());
    throw Failure(others.isEmpty() ? FileTexts::folderInUse.arg(QDir::toNativeSeparators(m_key))
                                   : FileTexts::folderInUseBy.arg(QDir::toNativeSeparators(m_key), others.join(u"、")));
}

FolderOpen::Alone::~Alone()
{
    if (m_ownFd >= 0) {
        ::close(m_ownFd);
        return;
    }
    const QMutexLocker guard(&heldMutex());
    // Back to shared, not unlocked, since a FolderOpen of this program still counts on the entry.
    if (const auto entry = held().constFind(m_key); entry != held().constEnd())
        lock(entry->fd, LOCK_SH);
}
