#pragma once

#include "FolderItem.h"

// Changes to folders that whole-file writes need, made through FileFaults like every other
// file call, so tests can fail them.
namespace FileSystem {

enum class Replace {
    Any,       // the target may exist and is replaced
    EmptyOnly, // the target must not exist, or be an empty regular file
};

// Renames `from` to `to` in one step: `to` names either the old file or the new one, never
// neither. Answers false, leaving both as they were, when the rename fails or the target may
// not be replaced; errno then tells why (EEXIST for a target that must stay).
bool Rename(const FolderItem& from, const FolderItem& to, Replace replace = Replace::Any);

// Pushes the folder's entries (a file created, renamed or removed in it) to the disk. A file
// system that cannot sync a folder counts as done: the entry is as durable as it can make it.
bool SyncFolder(const FolderItem& folder);

} // namespace FileSystem
