#pragma once
// Asking whether a path exists, making a folder with its missing parents and
// renaming without ever replacing what is at the target: the file system
// operations the folder browser changes things with, and the rule by which
// the file writer and the backup keeper take a name. Paths go to the system
// through ToSystemPath. Any thread.
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <functional>
#include <string>

#include "common/wstring.h"

// True when something exists at `path` (a link counts by what it points
// to); false for an empty path.
bool PathExists(const CWString& path);
// True when `path` is a folder (or a link to one).
bool IsExistingFolder(const CWString& path);

// Makes the folder `path` and every missing folder above it. True when the
// folder exists afterwards (also when it existed before); false when a file
// is in the way, a parent cannot be written, or the path is empty.
bool CreateFolderWithParents(const CWString& path);

// Renames `from` to `to` unless something already exists at `to`: a folder
// is never merged into or swapped for another, a file never overwritten.
// Taken as RenameAtWithoutReplacing takes a name. True on success; otherwise
// false with the system's error number in `error` when given (EEXIST for an
// existing target).
bool RenameWithoutReplacing(const CWString& from, const CWString& to, int* error = nullptr);
// The look-first way alone, which RenameAtWithoutReplacing falls back to
// last; open so that every way is tested.
bool RenameWithoutReplacingByCheck(const CWString& from, const CWString& to, int* error = nullptr);

// The one rule for taking a name without replacing what is there: renames
// the entry `from` in the folder `fromFd` to `to` in the folder `toFd`
// (descriptors as the *at calls take them, AT_FDCWD included) unless
// something exists at `to`, a dangling link included. Three ways, each where
// the file system refuses the one before: the flagged rename
// (renameat2 RENAME_NOREPLACE), which checks and renames in one step; a second
// name (linkat, which fails where anything stands) after which the first goes,
// so that for a moment the file has both; a look at the target and then a
// plain rename, which replaces what comes between the two (the way of FUSE
// file systems such as exFAT's and rclone's mount, which refuse a second name
// as NoSecondNameError tells, and of every folder, which takes no second
// name). Whichever way, the entry is whole under one name or the other. True
// on success; else false with the system's error number in `error` when
// given: EEXIST for a taken name (also where the file system says so of a
// name it does not hold).
bool RenameAtWithoutReplacing(int fromFd, const char* from, int toFd, const char* to, int* error = nullptr);

// The system calls by which the file writer (textlib/file_write.h) makes,
// writes, closes, names and removes its files, and this file renames and
// removes them: openat(2), write(2), writev(2), close(2), linkat(2),
// renameat(2), unlinkat(2), each with the system's answer, or a stand-in's
// below where one is set. Where none is, a look at one flag is all they add.
int OpenAt(int folderFd, const char* name, int flags, mode_t mode = 0);
ssize_t WriteOut(int fd, const void* data, size_t size);
ssize_t WriteOutPieces(int fd, const struct iovec* pieces, int count);
// Closes `fd`, a file this process has written: 0, or -1 with errno when the
// file system says at the close that the file did not arrive whole (NFS, and
// FUSE mounts such as rclone's without its cache, which send the file only
// then, say so nowhere else). The descriptor is closed either way, as Linux
// frees it before it reports the failure: it is never closed again.
int CloseWritten(int fd);
int LinkAt(int fromFd, const char* from, int toFd, const char* to, int flags);
int RenameAt(int fromFd, const char* from, int toFd, const char* to);
int UnlinkAt(int folderFd, const char* name, int flags);

// Whether `error`, of a failed linkat, leaves the name to a rename: every
// refusal but "the name is taken" (EEXIST) and "nothing to name" (ENOENT).
// File systems without hard links say so in many ways (EPERM, ENOTSUP,
// ENOSYS, EIO from rclone's mount), and a file with its most names says
// EMLINK; an error that is no such refusal fails the rename as well.
bool NoSecondNameError(int error);

// Stand-ins for file systems other than the one the tests run on. Set them
// while no file operation is under way; each stays until set back.
// false: the flagged rename is unknown (EINVAL), as on older network and
// FUSE file systems; true (the start) tries it.
void SetRenameWithoutReplacingForTests(bool available);
// false: every LinkAt fails with EPERM, as on a file system without hard
// links (FAT, exFAT); true (the start) links.
void SetHardLinksForTests(bool available);
// What SetHardLinksForTests last set: a file without a name (O_TMPFILE) can
// only be named by a link, so without links none is made.
bool HardLinksAllowed();
// Not 0: every LinkAt fails with `error`, as rclone's mount answers EIO,
// while HardLinksAllowed stays true: a file without a name is still made,
// and its link refused. 0 (the start) ends it.
void SetHardLinkErrorForTests(int error);
// true: a regular file that a descriptor of this process holds open is
// neither renamed (RenameAt, RenameAtWithoutReplacing), replaced by a rename
// nor removed (UnlinkAt): EBUSY, as SMB refuses it. false (the start) ends it.
void SetOpenFilesPinnedForTests(bool pinned);
// true: once OpenAt opens a file for reading, no write (WriteOut,
// WriteOutPieces) into that file goes through any more: EOPNOTSUPP, as
// gvfs-fuse ends the write stream of a path another handle opens. A file
// OpenAt makes afresh starts writable. false (the start) ends it.
void SetReadingEndsWritingForTests(bool ends);
// `failed`, when set, is asked at every CloseWritten with the descriptor
// still open: an error number other than 0 fails that close (the file is
// closed all the same), as rclone's mount answers ENOENT for a file the
// server took and then hides (an FTP server hides names that begin with a
// dot) and EIO for one the server never got whole; 0 closes it as usual. An
// empty function ends it.
void SetCloseFailedForTests(std::function<int(int fd)> failed);
// `refused`, when set, is asked before every rename of RenameAtWithoutReplacing
// and every LinkAt with the target folder and name: true answers EEXIST
// without touching anything, as a full ntfs-3g volume answers for a name it
// does not hold. An empty function ends it.
void SetNameRefusedForTests(std::function<bool(int folderFd, const char* name)> refused);

// Links others planted: a link is followed only where MayFollowLink
// (platform/folder_chain.h) allows it, on every folder of a path as well as
// at its last name. Another user's link is never followed: what it names is
// neither read nor written through it.

// What stands at a path once its links are followed as far as they may be.
// ForeignFolderLink: a folder of the path is reached only through a link
// that may not be followed, so nothing there may be looked at.
enum class LinkedEntry { None, Found, ForeignLink, ForeignFolderLink };
// Follows the link at `path` (a path of the system), and the link it names,
// and so on, while each may be followed, the folders of each path reached as
// OpenFolderOf reaches them. Found: `path` becomes the path of what they lead
// to (itself when it is no link) and `status` its status (lstat).
// ForeignLink: a link at a last name may not be followed; `path` names that
// link and `status` is its own. ForeignFolderLink: `path` is the path whose
// folders could not be reached. None when nothing stands there in the end
// (nothing at all, a dangling link, a loop).
LinkedEntry FollowOwnLinks(std::string& path, struct stat& status);

// open(2) of `path` with `flags`, its folders reached as OpenFolderOf
// reaches them and a link at its last name followed only as FollowOwnLinks
// does: where a link may not be followed, -1 with errno EACCES. What the
// links led to is opened without following a link there, so that a link put
// in its place meanwhile is not followed either.
int OpenFollowingOwnLinks(const std::string& path, int flags);
