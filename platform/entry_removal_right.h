#pragma once
// MayTakeEntryAway: whether the user running the program may rename an
// entry of a folder within that folder, or remove it, judged as the kernel
// judges it for the effective user (root included), so that what the
// program tells a person to do can be done; and FixingAttributeOf, the
// attribute (chattr +i, +a) that keeps a name where it stands whoever asks,
// until an administrator lifts it. They ask the system, and change nothing.
// Any thread.
#include <sys/stat.h>

#include <string>

// What keeps a file or folder as it is, whoever asks, root included: its
// name where it stands, its access rights, and, for a folder, the names in
// it. Only an administrator (CAP_LINUX_IMMUTABLE) lifts it.
enum class FixingAttribute {
  kNone,
  kImmutable,   // chattr +i: nothing about it changes
  kAppendOnly,  // chattr +a: it only grows (a folder takes new names, and gives none up)
};

// The attribute of the file or folder at `path`, whose own status (lstat)
// is `status`; the immutable one where both are set. Read from the status
// where the file system tells it there, else from the file's flags where it
// can be opened; a link, and what cannot be looked at, carry none.
FixingAttribute FixingAttributeOf(const std::string& path, const struct stat& status);

// Whether the effective user may give the entry at `entryPath`, whose own
// status (lstat) is `entry`, another name in the folder at `folderPath`,
// whose status is `folder`, or unlink it there: the folder gives them write
// and search access (as access(2) with the effective ids judges it: the
// folder's ACL, root's override, a read-only file system and an immutable
// folder counted), and, where the folder is sticky, the entry is theirs, or
// the folder is, or they may act as any file's owner (CAP_FOWNER, which root
// holds); and neither the entry nor the folder carries a fixing attribute,
// which no one gets past, root included (an append-only folder gives up no
// name). This is the right to the name alone: a folder that holds anything
// is removed only after what it holds, and a folder moved to another folder
// needs write access to itself.
bool MayTakeEntryAway(const std::string& folderPath, const struct stat& folder, const std::string& entryPath,
                      const struct stat& entry);

// MayTakeEntryAway as it will be once an administrator has lifted the
// fixing attributes of the entry and the folder: the rest of it. An
// immutable folder still refuses write access here, as the system cannot be
// asked about it otherwise.
bool MayTakeEntryAwayOnceUnfixed(const std::string& folderPath, const struct stat& folder, const struct stat& entry);
