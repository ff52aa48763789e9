#pragma once

#include <QString>
#include <QtGlobal>

// A program folder held open by a running program, shared with every other
// program that has it open, for as long as the program runs. A restore or a
// move between stores replaces the files or the store the others read and
// write: it holds the folder alone (Alone), refused while another program
// has it open, and a program that starts meanwhile waits for it to end.
// The lock is the folder's own (flock on the folder itself), and goes with
// the process, so a kill never leaves it held.
//
// Each program leaves a small file beside the lock naming its user and host
// (".ravarivo-open.<host>.<pid>"), so a refusal can say who has the folder.
// One source file per operating system holds how the lock is taken.
class FolderOpen {
public:
    // Waits while another program holds the folder alone. A folder that
    // does not exist yet, or cannot be opened, is not held.
    explicit FolderOpen(const QString& folder);
    ~FolderOpen();
    FolderOpen(const FolderOpen&) = delete;
    FolderOpen& operator=(const FolderOpen&) = delete;

    // A file of the names the programs that hold a folder open leave.
    static bool isNameFile(const QString& fileName) { return fileName.startsWith(namePrefix()); }
    static QString namePrefix() { return QStringLiteral(".ravarivo-open."); }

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
        // The system's descriptor or handle, when this program did not hold
        // the folder open.
        qintptr m_own = -1;
    };

private:
    QString m_key;
    QString m_nameFile;
    qintptr m_name = -1;  // the name file's descriptor or handle
};
