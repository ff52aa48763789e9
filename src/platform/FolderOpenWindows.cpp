#include "platform/FolderOpen.h"

// Not held on Windows yet: a restore or a move between stores goes on as
// before, whoever else has the folder open.
FolderOpen::FolderOpen(const QString&) {}

FolderOpen::~FolderOpen() = default;

FolderOpen::Alone::Alone(const QString&) {}

FolderOpen::Alone::~Alone() = default;
