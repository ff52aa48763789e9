/*
 * Shown entries are sorted once, then matched in step with the stored rows, m_next marking the
 * position; requireAllCompared belongs after the last row, to catch entries left over.
 */
#include "transfers/ShownEntries.h"

#include "db/EngineFailure.h"

#include <algorithm>
#include <tuple>

// Only pointers to the entries are kept, so the list must outlive this object.
ShownEntries::ShownEntries(const QList<FileEntry>& shown)
{
    m_shown.reserve(shown.size());
    // The engine's order of text: by its bytes.
    for (const FileEntry& entry : shown)
        m_shown.emplace_back(entry.seqno.toUtf8(), &entry);
    std::sort(m_shown.begin(), m_shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void ShownEntries::compare(const FileEntry& stored)
{
    const auto own = [](const FileEntry& e) {
        return std::tie(e.seqno, e.id, e.amount, e.memo, e.fileno, e.description);
    };
    if (m_next == m_shown.size() || own(*m_shown[m_next].second) != own(stored))
        throw Collision();
    ++m_next;
}

void ShownEntries::requireAllCompared() const
{
    if (m_next != m_shown.size())
        throw Collision();
}
