#pragma once
// MayTakeEntryAway: whether the user running the program may rename an
// entry of a folder within that folder, or remove it, judged as the kernel
// judges it for the effective user (root included), so that what the
// program tells a person to do can be done. It asks the system, and changes
// nothing. Any thread.
#include <sys/stat.h>

#include <string>

// Whether the effective user may give the entry at `entryPath`, whose own
// status (lstat) is `entry`, another name in the folder at `folderPath`,
// whose status is `folder`, or unlink it there: the folder gives them write and search access
// (as access(2) with the effective ids judges it: the folder's ACL, root's
// override, a read-only file system and an immutable folder counted), and,
// where the folder is sticky, the entry is theirs, or the folder is, or they
// may act as any file's owner (CAP_FOWNER, which root holds); and the entry
// itself is neither immutable nor append-only (chattr +i, +a), which no one
// renames or removes, root included. This is the right to the name alone: a
// folder that holds anything is removed only after what it holds, and a
// folder moved to another folder needs write access to itself.
bool MayTakeEntryAway(const std::string& folderPath, const struct stat& folder, const std::string& entryPath,
                      const struct stat& entry);
