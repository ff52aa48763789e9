/*
 * Moves the folders of kept copies when a company is removed, in two halves that can be run again.
 * First each folder from the removed index on is renamed to <k>.moving, then each takes its final
 * name. The keptAs folder divides the halves: once it exists, the first is never repeated. The
 * record from plan() holds all that carryOut needs, so a later run works from the same numbers and
 * the same name.
 */
#include "folder/KeptCopiesShift.h"

#include "platform/Failure.h"
#include "platform/FileModes.h"
#include "platform/JoinPath.h"
#include "platform/WholeFile.h"
#include "platform/fileTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <utility>

namespace {

const QString kPlanKey = QStringLiteral("keptCopies");

QString segment(int index)
{
    return QStringLiteral("/sent/%1/").arg(index);
}

} // namespace

QJsonObject KeptCopiesShift::plan(int removed, int companies, const QDateTime& when)
{
    // The name is fixed in the plan rather than when it is carried out, since a second run must
    // look for the same folder to know how far the first one came.
    return {{kPlanKey, QJsonObject{{u"removed"_qs, removed},
                                   {u"companies"_qs, companies},
                                   {u"keptAs"_qs, QStringLiteral("removed-%1-%2")
                                                      .arg(when.toString(u"yyyyMMdd-HHmmss"_qs))
                                                      .arg(removed)}}}};
}

bool KeptCopiesShift::isPlan(const QJsonObject& record)
{
    return record.contains(kPlanKey);
}

void KeptCopiesShift::carryOut(const QString& programFolder, const QJsonObject& record)
{
    const QJsonObject plan = record.value(kPlanKey).toObject();
    const int removed = plan.value(u"removed"_qs).toInt();
    const int companies = plan.value(u"companies"_qs).toInt();
    const QDir sent(QDir(programFolder).filePath(u"sent"_qs));
    const QString keptAs = sent.filePath(plan.value(u"keptAs"_qs).toString());
    const auto at = [&sent](int index) { return sent.filePath(QString::number(index)); };
    const auto aside = [&sent](int index) { return sent.filePath(QString::number(index) + u".moving"_qs); };

    QList<std::pair<QString, QString>> moved;
    // Noted first: a rename whose folder sync then fails has still moved
    // the folder, and must be put back with the others.
    const auto move = [&moved](const QString& from, const QString& to) {
        moved.prepend({to, from});
        WholeFile::rename(from, to);
    };
    bool madeMark = false;
    try {
        // With 1 of 4 removed, 1, 2 and 3 are set aside, 1.moving becomes keptAs, then 2.moving
        // becomes 1 and 3.moving becomes 2. Setting aside again after that would take company 2's
        // copies, now in sent/1, for the removed company's.
        if (!QFileInfo::exists(keptAs)) {
            bool anything = false;
            for (int k = removed; k < companies; ++k) {
                // A folder already set aside by a run that was killed is left as it is.
                if (QFileInfo::exists(at(k)) && !QFileInfo::exists(aside(k)))
                    move(at(k), aside(k));
                anything = anything || QFileInfo::exists(aside(k));
            }
            if (!anything)
                return;
            if (QFileInfo::exists(aside(removed))) {
                move(aside(removed), keptAs);
            } else {
                // The removed company had no copies but a later one has: an empty folder serves as
                // the mark.
                if (!FileModes::makeFolder(keptAs))
                    throw SystemFailure(FileTexts::notWritten.arg(shownPath(keptAs), WholeFile::reason(errno)));
                madeMark = true;
            }
        }
        for (int k = removed + 1; k < companies; ++k) {
            if (QFileInfo::exists(aside(k)))
                move(aside(k), at(k - 1));
        }
        WholeFile::syncFolder(sent.path());
    } catch (const Failure&) {
        // Latest move first, as move() prepends, so each name is free again when its folder
        // returns to it.
        for (const auto& [now, before] : moved)
            QDir().rename(now, before);
        if (madeMark)
            QDir().rmdir(keptAs);
        throw;
    }
}

QString KeptCopiesShift::movedPath(const QString& copy, int from, int to)
{
    // The last match counts, as the program folder's own path may hold such a part too. The
    // slashes keep index 1 from matching sent/12/. From 3 to 2, /a/sent/3/x becomes /a/sent/2/x.
    const int at = copy.lastIndexOf(segment(from));
    if (at < 0)
        return copy;
    return copy.left(at) + segment(to) + copy.mid(at + segment(from).size());
}
