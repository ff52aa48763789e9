#pragma once

#include <QString>
#include <sys/types.h>

// The modes of every file and folder this program makes: payroll data is
// private to its owner (0600 / 0700) whatever the umask, or shared with the
// folder's group (0660 / 2770) where an office turns that on in the registry
// ([var] share=group). The modes are set on the file itself, so the umask
// neither widens nor narrows them.
namespace FileModes {
enum class Sharing { Owner, Group };

// Chosen once, when the program folder's registry has been read.
void setSharing(Sharing sharing);
Sharing sharing();
// The sharing a registry's [var] share value asks for: "group", or private.
Sharing sharingOf(const QString& value);

mode_t fileMode();
mode_t folderMode();

// Gives a file this program made (an open descriptor) the mode of its kind.
// Returns false with errno set when the system refuses.
bool apply(int fd);
// Makes folder and every missing folder above it with the folder mode.
// Returns false with errno set when the system refuses one.
bool makeFolder(const QString& folder);
// Opens path for writing, making it with the file mode when it is missing
// (flags are open(2)'s, O_CREAT added). Returns the descriptor, or -1 with
// errno set.
int openCreating(const QString& path, int flags);

// The file a symbolic link names, through every link of a chain: writing it
// replaces that file and keeps the link. A path that is no link comes back
// as it is. Throws Failure on a loop.
QString linkedFile(const QString& path);
}
