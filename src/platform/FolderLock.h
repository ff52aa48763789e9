#pragma once

#include <QString>

// Holds the program folder for one change at a time: the window, the batch
// tool and a second clerk take turns, and a start-up does not tidy a folder
// another program is changing. The lock goes with the process, so a kill
// never leaves it held.
class FolderLock {
public:
    // Waits for the folder. Throws Failure when the lock file cannot be opened.
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static QString fileName();  // "ravarivo.lock"

private:
    int m_fd = -1;
};
