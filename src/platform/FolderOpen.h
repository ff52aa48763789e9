#pragma once

#include <QString>

// A program folder held open by a running program, shared with every other
// program that has it open, for as long as the program runs. A restore or a
// move between stores replaces the files or the store the others read and
// write: it holds the folder alone (Alone), refused while another program
// has it open, and a program that starts meanwhile waits for it to end.
// Both locks go with the process, so a kill never leaves them held.
//
// Each program leaves a small file beside the lock naming its user and host
// (".ravarivo-open.<host>.<pid>"), so a refusal can say who has the folder.
class FolderOpen {
public:
    // Waits while another program holds the folder alone. A folder that
    // does not exist yet, or where the lock file cannot be made (read
    // only: nothing there can be restored either), is not held.
    explicit FolderOpen(const QString& folder);
    ~FolderOpen();
    FolderOpen(const FolderOpen&) = delete;
    FolderOpen& operator=(const FolderOpen&) = delete;

    static QString fileName();  // "ravarivo.open"
    // A file of the names the programs that hold a folder open leave.
    static bool isNameFile(const QString& fileName);

    // The folder held by this program alone, for one change.
    class Alone {
    public:
        // Throws Failure, naming the other programs' users and hosts, while
        // another program has the folder open.
        explicit Alone(const QString& folder);
        ~Alone();
        Alone(const Alone&) = delete;
        Alone& operator=(const Alone&) = delete;

    private:
        QString m_key;
        int m_ownFd = -1;  // when this program did not hold the folder open
    };

private:
    QString m_key;
    QString m_nameFile;
    int m_nameFd = -1;
};
