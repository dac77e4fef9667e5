#pragma once
// PlayedFileSystem: the file system that the stand-ins of
// platform/file_system_ops.h, textlib/file_write.h and textlib/file_ownership.h
// play for a test, with every one of them set back when it goes, so that no
// test leaks a played file system into the next one; PlayedShare plays one
// of the network shares and cloud folders a desktop mounts through FUSE, as
// kPlayedShares lists them. For test programs that link textlib/.
#include <cerrno>

#include "platform/file_system_ops.h"
#include "textlib/file_ownership.h"
#include "textlib/file_write.h"

namespace qzu_test {

// The flagged rename and hard links as given, and whatever else the test
// sets meanwhile.
class PlayedFileSystem {
 public:
  PlayedFileSystem(bool flaggedRename, bool hardLinks) {
    SetRenameWithoutReplacingForTests(flaggedRename);
    SetHardLinksForTests(hardLinks);
  }
  ~PlayedFileSystem() {
    SetRenameWithoutReplacingForTests(true);
    SetHardLinksForTests(true);
    SetHardLinkErrorForTests(0);
    SetOpenFilesPinnedForTests(false);
    SetReadingEndsWritingForTests(false);
    SetUnnamedFilesAllowed(true);
    SetNameRefusedForTests(nullptr);
    SetCloseFailedForTests(nullptr);
    SetBeforeReplacingForTests(nullptr);
    SetOwnerOfNewFilesForTests(-1);
  }
  PlayedFileSystem(const PlayedFileSystem&) = delete;
  PlayedFileSystem& operator=(const PlayedFileSystem&) = delete;
};

// What a share answers, as the stand-ins play it.
struct PlayedShareAnswers {
  const char* name;
  bool flaggedRename, hardLinks, unnamedFiles;
  int linkError;  // what a second name is answered with, where not 0
  bool openFilesPinned, readingEndsWriting;
};

// rclone's mount (a second name answered with EIO, no flagged rename), the
// same with files without a name, SMB through smbnetfs (no open file renamed
// or removed), gvfs-fuse (a file that another handle opens for reading takes
// no more writes).
inline const PlayedShareAnswers kPlayedShares[] = {
    {"rclone: no flagged rename, a second name answered with EIO", false, true, false, EIO, false, false},
    {"files without a name, whose second name is answered with EIO", true, true, true, EIO, false, false},
    {"SMB: no open file renamed or removed, no second name", false, false, false, 0, true, false},
    {"gvfs: a file opened for reading takes no more writes", false, false, false, 0, false, true},
};

// `share` played for as long as this lives.
class PlayedShare {
 public:
  explicit PlayedShare(const PlayedShareAnswers& share) : m_played(share.flaggedRename, share.hardLinks) {
    SetHardLinkErrorForTests(share.linkError);
    SetUnnamedFilesAllowed(share.unnamedFiles);
    SetOpenFilesPinnedForTests(share.openFilesPinned);
    SetReadingEndsWritingForTests(share.readingEndsWriting);
  }

 private:
  PlayedFileSystem m_played;
};

}  // namespace qzu_test
