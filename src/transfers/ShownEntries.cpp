#include "transfers/ShownEntries.h"

#include "db/EngineFailure.h"

#include <algorithm>
#include <tuple>

ShownEntries::ShownEntries(const QList<FileEntry>& shown)
{
    m_shown.reserve(shown.size());
    for (const FileEntry& entry : shown)
        m_shown.push_back(&entry);
    // The engine's order of text: by its bytes.
    std::sort(m_shown.begin(), m_shown.end(),
              [](const FileEntry* a, const FileEntry* b) { return a->seqno.toUtf8() < b->seqno.toUtf8(); });
}

void ShownEntries::compare(const FileEntry& stored)
{
    const auto own = [](const FileEntry& e) {
        return std::tie(e.seqno, e.id, e.amount, e.memo, e.fileno, e.description);
    };
    if (m_next == m_shown.size() || own(*m_shown[m_next]) != own(stored))
        throw Collision();
    ++m_next;
}

void ShownEntries::requireAllCompared() const
{
    if (m_next != m_shown.size())
        throw Collision();
}
