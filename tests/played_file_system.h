#pragma once
// PlayedFileSystem: the file system that the stand-ins of
// platform/file_system_ops.h, textlib/file_write.h and textlib/file_ownership.h
// play for a test, with every one of them set back when it goes, so that no
// test leaks a played file system into the next one; PlayedShare plays one
// of the network shares and cloud folders a desktop mounts through FUSE, as
// kPlayedShares lists them; and SweptBeforeNaming, another run's sweep played
// through them. For test programs that link textlib/.
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>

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

// Another run's sweep of stale temporaries (another process, which cannot
// see that a closed temporary is still wanted) between a writer's close of
// its temporary and its name: the first time a writer is about to give the
// name `name` in `folder` (a rename or a second name to it, or the
// replacement of a file there), every temporary of the writers in `folder`
// is removed. Played through the stand-ins for refused names and for the
// moment before a replacement, which it sets back when it goes.
class SweptBeforeNaming {
 public:
  SweptBeforeNaming(std::filesystem::path folder, std::string name)
      : m_folder(std::move(folder)), m_name(std::move(name)) {
    SetNameRefusedForTests([this](int, const char* to) {
      if (m_name == to) Sweep();
      return false;
    });
    SetBeforeReplacingForTests([this] {
      Sweep();
      return true;
    });
  }
  ~SweptBeforeNaming() {
    SetNameRefusedForTests(nullptr);
    SetBeforeReplacingForTests(nullptr);
  }
  SweptBeforeNaming(const SweptBeforeNaming&) = delete;
  SweptBeforeNaming& operator=(const SweptBeforeNaming&) = delete;

  // How many temporaries the sweep removed.
  size_t Removed() const { return m_removed; }

 private:
  void Sweep() {
    if (m_swept) return;
    m_swept = true;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
      if (entry.path().filename().string().rfind(".qzu-write-", 0) == 0)
        m_removed += std::filesystem::remove(entry.path());
  }

  std::filesystem::path m_folder;
  std::string m_name;
  bool m_swept = false;
  size_t m_removed = 0;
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
