// What the whole-file writer does the same on every system: its names and
// the staged file's bookkeeping.
#include "platform/StagedNames.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString newSuffix = QStringLiteral(".ravarivo-new");
const QString oldSuffix = QStringLiteral(".ravarivo-old");
constexpr int maxNamePart = 100;  // keeps the temporary name within the system's limit

QString randomTag()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QChar::fromLatin1(letters[QRandomGenerator::global()->bounded(62)]);
    return tag;
}

QString besideTarget(const QString& target, const QString& suffix)
{
    const QFileInfo info(target);
    return info.dir().filePath(u'.' + info.fileName().left(maxNamePart) + u'.' + randomTag() + suffix);
}

} // namespace

QString StagedNames::fresh(const QString& target)
{
    return besideTarget(target, newSuffix);
}

QString StagedNames::keptBack(const QString& target)
{
    return besideTarget(target, oldSuffix);
}

StagedFile::StagedFile(QString target, QString path, int fd)
    : m_target(std::move(target)), m_path(std::move(path)), m_fd(fd)
{
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_path(std::exchange(other.m_path, QString())),
      m_fd(std::exchange(other.m_fd, -1))
{
}

void WholeFile::write(const QString& path, const QByteArray& bytes)
{
    StagedFile::write(path, bytes).putInPlace();
}

bool WholeFile::isLeftover(const QString& fileName)
{
    // With the engine's journal of a staged database, or the super-journal
    // of a transaction over it and an attached one ("-mj" and nine hex digits).
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}\\.ravarivo-(new|old)(-journal|-mj[0-9A-F]{9})?$"));
    return pattern.match(fileName).hasMatch();
}
