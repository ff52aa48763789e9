#pragma once

#include "transfers/FileEntryStore.h"

#include <QByteArray>
#include <QList>
#include <utility>
#include <vector>

// The entries a clerk was shown, compared with those stored as they are
// read in the order of their sequence numbers, so that a file of 100,000
// entries is checked without holding it twice. Compared by the file's own
// columns: the employee's name and account are not the file's, and a
// renamed employee changes no entry.
class ShownEntries {
public:
    explicit ShownEntries(const QList<FileEntry>& shown);

    // Collision unless the next stored entry is the next one shown.
    void compare(const FileEntry& stored);
    // Collision when entries shown were not stored any more.
    void requireAllCompared() const;

private:
    // In the order of their sequence numbers, each with its number's bytes.
    std::vector<std::pair<QByteArray, const FileEntry*>> m_shown;
    std::size_t m_next = 0;
};
