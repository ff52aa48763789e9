/*
 * Decides whether an output may be written to a path. The target's folder and the program folder
 * are both resolved before they are compared, so another spelling or a linked folder does not hide
 * a program file; then the file's name decides, except under sent, where everything is refused.
 */
#include "folder/OutputTarget.h"

#include "folder/CompanyRegistry.h"
#include "folder/ProgramFolder.h"
#include "platform/Failure.h"
#include "platform/FileChange.h"
#include "platform/JoinPath.h"
#include "platform/fileTexts.h"
#include "platform/FolderLock.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The folder as the file system resolves it; a folder that does not exist
// cannot be the program folder.
QString resolved(const QString& folder)
{
    // canonicalFilePath() is empty for a path that does not exist; the cleaned absolute path
    // stands in.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

bool isOwnName(const QString& name)
{
    // Matches ravarivo12.mdb, template.mdb-journal and any eight digits with .log, in either case.
    static const QRegularExpression owned(QStringLiteral("^(ravarivo\\d+\\.mdb|template\\.mdb)(-journal)?$|^\\d{8}\\.log$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QStringList fixed{CompanyRegistry::fileName(), ProgramFolder::helpFileName(), FileChange::planFileName(),
                            FolderLock::fileName()};
    return owned.match(name).hasMatch() || fixed.contains(name, Qt::CaseInsensitive);
}

} // namespace

bool OutputTarget::isProgramFile(const QString& path, const QString& programFolder)
{
    const QFileInfo target(path);
    const QString folder = resolved(target.absolutePath());
    const QString program = resolved(programFolder);
    const QString sent = QDir(program).filePath(QStringLiteral("sent"));
    // The added slash keeps a neighbour such as sent2 from counting as sent.
    if (folder == sent || folder.startsWith(sent + u'/'))
        return true;
    return folder == program && isOwnName(target.fileName());
}

void OutputTarget::check(const QString& path, const QString& programFolder)
{
    if (isProgramFile(path, programFolder))
        throw Failure(FileTexts::programFile.arg(shownPath(path)));
    const QFileInfo target(path);
    // The link is asked about first: exists() follows it, so a link to nothing would pass as a new
    // file.
    if (target.isSymLink() || (target.exists() && !target.isFile()))
        throw Failure(FileTexts::notRegularFile.arg(shownPath(path)));
}
