#include "platform/file_system_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "platform/folder_chain.h"
#include "platform/path_call_stand_in.h"

namespace {

bool SetError(int* error, int value) {
  if (error) *error = value;
  return false;
}

}  // namespace

bool PathExists(const CWString& path) {
  if (path.IsEmpty()) return false;
  const std::string systemPath = path.ToSystemPath();
  RunPathCallStandIn(systemPath);
  struct stat st {};
  return ::stat(systemPath.c_str(), &st) == 0;
}

bool IsExistingFolder(const CWString& path) {
  if (path.IsEmpty()) return false;
  const std::string systemPath = path.ToSystemPath();
  RunPathCallStandIn(systemPath);
  struct stat st {};
  return ::stat(systemPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolderWithParents(const CWString& path) {
  if (path.IsEmpty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path.ToSystemPath(), ec);
  // create_directories reports an error for some existing folders (a link to
  // one at the end): what counts is that the folder is there.
  return IsExistingFolder(path);
}

namespace {

std::atomic<bool> g_renameFlag{true};
std::atomic<bool> g_hardLinks{true};
std::atomic<int> g_linkError{0};

// The stand-ins of other file systems that are set, one bit each, so that
// the calls look at a single flag while none is.
constexpr int kOpenFilesPinned = 1;
constexpr int kReadingEndsWriting = 2;
constexpr int kCloseFailed = 4;
std::atomic<int> g_standIns{0};

bool StandIn(int which) { return (g_standIns.load(std::memory_order_relaxed) & which) != 0; }

void SetStandIn(int which, bool set) {
  if (set) g_standIns.fetch_or(which, std::memory_order_relaxed);
  else g_standIns.fetch_and(~which, std::memory_order_relaxed);
}

std::function<bool(int, const char*)>& NameRefused() {
  static std::function<bool(int, const char*)> hook;
  return hook;
}

bool Refused(int toFd, const char* to) { return NameRefused() && NameRefused()(toFd, to); }

std::function<int(int)>& CloseFailed() {
  static std::function<int(int)> hook;
  return hook;
}

// Whether a descriptor of this process holds open the regular file that
// `name` in `folderFd` names, as SMB sees an open file.
bool HeldOpen(int folderFd, const char* name) {
  struct stat named {};
  if (::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return false;
  DIR* open = ::opendir("/proc/self/fd");
  if (!open) return false;
  bool held = false;
  while (const dirent* entry = ::readdir(open)) {
    const int fd = std::atoi(entry->d_name);
    struct stat st {};
    if (entry->d_name[0] != '.' && fd != ::dirfd(open) && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_dev == named.st_dev && st.st_ino == named.st_ino)
      held = true;
  }
  ::closedir(open);
  return held;
}

// Whether a rename of `from` over whatever stands at `to` is refused for an
// open file (see SetOpenFilesPinnedForTests); errno is then EBUSY.
bool PinnedRename(int fromFd, const char* from, int toFd, const char* to) {
  if (!StandIn(kOpenFilesPinned) || (!HeldOpen(fromFd, from) && !HeldOpen(toFd, to))) return false;
  errno = EBUSY;
  return true;
}

// The files opened for reading while writing ends there (see
// SetReadingEndsWritingForTests), by device and inode.
struct ReadOpened {
  std::mutex lock;
  std::set<std::pair<dev_t, ino_t>> files;
};

ReadOpened& FilesReadOpened() {
  static ReadOpened opened;
  return opened;
}

// Notes what OpenAt opened as `fd` with `flags`, for the stand-in of
// SetReadingEndsWritingForTests.
void NoteOpened(int fd, int flags) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  ReadOpened& opened = FilesReadOpened();
  std::lock_guard<std::mutex> guard(opened.lock);
  if ((flags & O_ACCMODE) != O_WRONLY) opened.files.insert({st.st_dev, st.st_ino});
  else if ((flags & O_EXCL) || (flags & O_TMPFILE) == O_TMPFILE) opened.files.erase({st.st_dev, st.st_ino});
}

// Whether writes into `fd` no longer go through; errno is then EOPNOTSUPP.
bool WritingEnded(int fd) {
  if (!StandIn(kReadingEndsWriting)) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  ReadOpened& opened = FilesReadOpened();
  std::lock_guard<std::mutex> guard(opened.lock);
  if (!opened.files.count({st.st_dev, st.st_ino})) return false;
  errno = EOPNOTSUPP;
  return true;
}

// Whether `error`, of a failed renameat2 with RENAME_NOREPLACE, says the file
// system does not know the flag.
bool UnknownRenameFlag(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The look-first way: a target that is there (lstat: a dangling link too)
// is taken; else a plain rename, which replaces what came meanwhile.
bool RenameAtByCheck(int fromFd, const char* from, int toFd, const char* to, int* error) {
  struct stat st {};
  if (::fstatat(toFd, to, &st, AT_SYMLINK_NOFOLLOW) == 0) return SetError(error, EEXIST);
  if (errno != ENOENT) return SetError(error, errno);
  if (Refused(toFd, to)) return SetError(error, EEXIST);
  if (RenameAt(fromFd, from, toFd, to) != 0) return SetError(error, errno);
  return true;
}

}  // namespace

bool NoSecondNameError(int error) { return error != EEXIST && error != ENOENT; }

int OpenAt(int folderFd, const char* name, int flags, mode_t mode) {
  const int fd = ::openat(folderFd, name, flags, mode);
  if (fd >= 0 && StandIn(kReadingEndsWriting)) NoteOpened(fd, flags);
  return fd;
}

ssize_t WriteOut(int fd, const void* data, size_t size) {
  if (WritingEnded(fd)) return -1;
  return ::write(fd, data, size);
}

ssize_t WriteOutPieces(int fd, const struct iovec* pieces, int count) {
  if (WritingEnded(fd)) return -1;
  return ::writev(fd, pieces, count);
}

int CloseWritten(int fd) {
  const int failed = StandIn(kCloseFailed) ? CloseFailed()(fd) : 0;
  const int closed = ::close(fd);
  if (failed == 0) return closed;
  errno = failed;
  return -1;
}

int LinkAt(int fromFd, const char* from, int toFd, const char* to, int flags) {
  if (!g_hardLinks.load(std::memory_order_relaxed)) {
    errno = EPERM;
    return -1;
  }
  if (const int error = g_linkError.load(std::memory_order_relaxed); error != 0) {
    errno = error;
    return -1;
  }
  if (Refused(toFd, to)) {
    errno = EEXIST;
    return -1;
  }
  return ::linkat(fromFd, from, toFd, to, flags);
}

int RenameAt(int fromFd, const char* from, int toFd, const char* to) {
  if (PinnedRename(fromFd, from, toFd, to)) return -1;
  return ::renameat(fromFd, from, toFd, to);
}

int UnlinkAt(int folderFd, const char* name, int flags) {
  if (StandIn(kOpenFilesPinned) && HeldOpen(folderFd, name)) {
    errno = EBUSY;
    return -1;
  }
  return ::unlinkat(folderFd, name, flags);
}

bool RenameAtWithoutReplacing(int fromFd, const char* from, int toFd, const char* to, int* error) {
  if (g_renameFlag.load(std::memory_order_relaxed)) {
    if (Refused(toFd, to)) return SetError(error, EEXIST);
    if (!PinnedRename(fromFd, from, toFd, to) && ::renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE) == 0)
      return true;
    if (!UnknownRenameFlag(errno)) return SetError(error, errno);
  }
  // A second name fails where anything stands, as the flagged rename does;
  // the first name goes once the second is there. Where it cannot go, the
  // second goes again: the entry is then where it was, as after a failed
  // rename, never under both names as if moved.
  if (LinkAt(fromFd, from, toFd, to, 0) == 0) {
    if (UnlinkAt(fromFd, from, 0) == 0) return true;
    const int failed = errno;
    UnlinkAt(toFd, to, 0);
    return SetError(error, failed);
  }
  if (!NoSecondNameError(errno)) return SetError(error, errno);
  return RenameAtByCheck(fromFd, from, toFd, to, error);
}

bool RenameWithoutReplacingByCheck(const CWString& from, const CWString& to, int* error) {
  if (from.IsEmpty() || to.IsEmpty()) return SetError(error, ENOENT);
  const std::string source = from.ToSystemPath(), target = to.ToSystemPath();
  return RenameAtByCheck(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), error);
}

bool RenameWithoutReplacing(const CWString& from, const CWString& to, int* error) {
  if (from.IsEmpty() || to.IsEmpty()) return SetError(error, ENOENT);
  const std::string source = from.ToSystemPath(), target = to.ToSystemPath();
  return RenameAtWithoutReplacing(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), error);
}

void SetRenameWithoutReplacingForTests(bool available) { g_renameFlag.store(available, std::memory_order_relaxed); }

void SetHardLinksForTests(bool available) { g_hardLinks.store(available, std::memory_order_relaxed); }

void SetHardLinkErrorForTests(int error) { g_linkError.store(error, std::memory_order_relaxed); }

void SetOpenFilesPinnedForTests(bool pinned) { SetStandIn(kOpenFilesPinned, pinned); }

void SetReadingEndsWritingForTests(bool ends) {
  SetStandIn(kReadingEndsWriting, ends);
  ReadOpened& opened = FilesReadOpened();
  std::lock_guard<std::mutex> guard(opened.lock);
  opened.files.clear();
}

bool HardLinksAllowed() { return g_hardLinks.load(std::memory_order_relaxed); }

void SetCloseFailedForTests(std::function<int(int fd)> failed) {
  SetStandIn(kCloseFailed, false);
  CloseFailed() = std::move(failed);
  if (CloseFailed()) SetStandIn(kCloseFailed, true);
}

void SetNameRefusedForTests(std::function<bool(int folderFd, const char* name)> refused) {
  NameRefused() = std::move(refused);
}

namespace {

// The folder an entry of `path` stands in, as a path to give the system.
std::string FolderOfEntry(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

LinkedEntry FollowOwnLinks(std::string& path, struct stat& status) {
  for (int links = 0; links <= 40; ++links) {
    std::string name;
    const OpenedFolder folder = OpenFolderOf(path, name);
    if (!folder.IsOpen()) return errno == EACCES ? LinkedEntry::ForeignFolderLink : LinkedEntry::None;
    if (::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return LinkedEntry::None;
    if (!S_ISLNK(status.st_mode)) return LinkedEntry::Found;
    if (!MayFollowLink(status)) return LinkedEntry::ForeignLink;
    char target[PATH_MAX];
    const ssize_t n = ::readlinkat(folder.Fd(), name.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return LinkedEntry::None;
    const std::string named(target, static_cast<size_t>(n));
    // A relative target starts from the link's folder, as the system reads it.
    path = named[0] == '/' ? named : FolderOfEntry(path) + "/" + named;
  }
  return LinkedEntry::None;
}

int OpenFollowingOwnLinks(const std::string& path, int flags) {
  const int fd = OpenEntry(path, flags);
  if (fd >= 0 || errno != ELOOP) return fd;
  std::string followed = path;
  struct stat st {};
  switch (FollowOwnLinks(followed, st)) {
    case LinkedEntry::Found:
      return OpenEntry(followed, flags);
    case LinkedEntry::ForeignLink:
    case LinkedEntry::ForeignFolderLink:
      errno = EACCES;
      return -1;
    case LinkedEntry::None:
      break;
  }
  errno = ENOENT;
  return -1;
}
