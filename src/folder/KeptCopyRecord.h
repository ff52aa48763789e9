#pragma once

#include <QString>

// A company database file that moves from index from to index to (the
// removal of an earlier company): its record of bank files names their
// kept copies where they move with it. Folder files only; throws Failure.
namespace KeptCopyRecord {
void follow(const QString& databasePath, int from, int to);
}
