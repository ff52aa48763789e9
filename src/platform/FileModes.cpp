/*
 * Keeps one process-wide sharing choice and turns it into permission bits for new files and
 * folders. A change through setSharing shows in later fileMode and folderMode calls and touches
 * nothing already made. It also follows symbolic links to the file behind them.
 */
#include "platform/FileModes.h"

#include "platform/Failure.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cerrno>

namespace {

std::atomic<FileModes::Sharing> chosen{FileModes::Sharing::Owner};
constexpr int maxLinks = 40;  // as the system's own resolution gives up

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
    // Blanks and case do not matter; an empty or misspelt value falls back to the private modes.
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

QString FileModes::linkedFile(const QString& path)
{
    QString file = path;
    for (int depth = 0; QFileInfo(file).isSymLink(); ++depth) {
        // A chain of 40 links still resolves; a 41st throws, which also ends a loop.
        if (depth == maxLinks)
            throw SystemFailure(FileTexts::notWritten.arg(QDir::toNativeSeparators(path), WholeFile::reason(ELOOP)));
        file = QFileInfo(file).symLinkTarget();
    }
    return file;
}
