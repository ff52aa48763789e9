#include "output/SentCopies.h"

#include "db/ConnectionString.h"
#include "output/diskTexts.h"
#include "platform/Failure.h"
#include "platform/FileModes.h"
#include "platform/WholeFile.h"
#include "platform/JoinPath.h"
#include "folder/CompanyRegistry.h"

#include <QDir>
#include <QFileInfo>

std::optional<SentCopies> SentCopies::of(const QString& programFolder, const QString& strConn)
{
    const ConnectionString store = ConnectionString::parse(strConn);
    if (const QString lasting = store.lastingName(); !lasting.isEmpty())
        return SentCopies(programFolder, lasting);
    const auto company = CompanyRegistry::companyOfDatabase(QFileInfo(store.database).fileName());
    if (!company)
        return std::nullopt;
    return SentCopies(programFolder, QString::number(*company));
}

QString SentCopies::folder() const
{
    return joinPath(joinPath(m_programFolder, QStringLiteral("sent")), m_company);
}

QString SentCopies::pathFor(const QDateTime& written, const QString& name) const
{
    const QString dir = folder();
    if (!FileModes::makeFolder(dir))
        throw SystemFailure(DiskTexts::kCopyNotKept.arg(shownPath(dir), WholeFile::reason(errno)));
    // Two files written within one second (or on the batch tool's fixed
    // clock) each keep a copy of their own.
    const QString stamp = written.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Only the name itself: a name typed with a folder in it stays in here.
    const QString fileName = QFileInfo(name).fileName();
    QString path = joinPath(dir, stamp + u'-' + fileName);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = joinPath(dir, stamp + u'.' + QString::number(n) + u'-' + fileName);
    return path;
}
