#pragma once
// The network shares and cloud folders a desktop mounts through FUSE, as the
// stand-ins of platform/file_system_ops.h play them for the batch tests:
// rclone's mount (a second name answered with EIO, no flagged rename), the
// same with files without a name, SMB through smbnetfs (no open file renamed
// or removed), gvfs-fuse (a file that another handle opens for reading takes
// no more writes).
#include <cerrno>

#include "played_file_system.h"

namespace qzu_test {

// What a share answers, as the stand-ins play it.
struct PlayedShareAnswers {
  const char* name;
  bool flaggedRename, hardLinks, unnamedFiles;
  int linkError;  // what a second name is answered with, where not 0
  bool openFilesPinned, readingEndsWriting;
};

inline const PlayedShareAnswers kPlayedShares[] = {
    {"rclone: no flagged rename, a second name answered with EIO", false, true, false, EIO, false, false},
    {"files without a name, whose second name is answered with EIO", true, true, true, EIO, false, false},
    {"SMB: no open file renamed or removed, no second name", false, false, false, 0, true, false},
    {"gvfs: a file opened for reading takes no more writes", false, false, false, 0, false, true},
};

// `share` played for as long as this lives; everything set back when it goes.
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
