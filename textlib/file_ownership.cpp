#include "textlib/file_ownership.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "textlib/file_write.h"

namespace {

std::atomic<long> g_ownerOfNewFiles{-1};

// The status of a new file made in `folder` and gone again; false where none
// can be made.
bool StatusOfNewFileIn(const OpenedFolder& folder, struct stat& made) {
#if defined(O_TMPFILE)
  // Nothing can see or take a file without a name, and nothing is left of it.
  const int unnamed = UnnamedFilesAllowed() ? OpenAt(folder.Fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
  if (unnamed >= 0) {
    const bool seen = ::fstat(unnamed, &made) == 0;
    ::close(unnamed);
    return seen;
  }
#endif
  std::string name;
  const int fd = OpenHiddenTemporary(folder, 0600, name);
  if (fd < 0) return false;
  const bool seen = ::fstat(fd, &made) == 0;
  // Closed before it is removed: SMB removes no open file, and rclone's
  // mount writes one removed while open back when it is closed.
  ::close(fd);
  RemoveHiddenTemporary(folder, name);
  return seen;
}

}  // namespace

bool OwnFileCheck::IsOwn(const struct stat& file) {
  // Asked each time: a child process may have become another user.
  const uid_t user = ::geteuid();
  if (file.st_uid == user) return true;
  if (!m_probed) {
    m_probed = true;
    struct stat made {};
    m_known = m_folder.IsOpen() && StatusOfNewFileIn(m_folder, made);
    const long stand = g_ownerOfNewFiles.load(std::memory_order_relaxed);
    m_newOwner = stand >= 0 ? static_cast<uid_t>(stand) : made.st_uid;
  }
  // On a file system of owners the new file is the user's, and another
  // owner's file stays theirs.
  return m_known && m_newOwner != user && file.st_uid == m_newOwner;
}

void SetOwnerOfNewFilesForTests(long owner) { g_ownerOfNewFiles.store(owner, std::memory_order_relaxed); }
