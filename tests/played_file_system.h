#pragma once
// PlayedFileSystem: the file system that the stand-ins of
// platform/file_system_ops.h, textlib/file_write.h and textlib/file_ownership.h
// play for a test, with every one of them set back when it goes, so that no
// test leaks a played file system into the next one. For test programs that
// link textlib/.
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

}  // namespace qzu_test
