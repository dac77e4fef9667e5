#include "platform/file_system_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/folder_chain.h"

namespace {

bool SetError(int* error, int value) {
  if (error) *error = value;
  return false;
}

}  // namespace

bool PathExists(const CWString& path) {
  if (path.IsEmpty()) return false;
  struct stat st {};
  return ::stat(path.ToSystemPath().c_str(), &st) == 0;
}

bool IsExistingFolder(const CWString& path) {
  if (path.IsEmpty()) return false;
  struct stat st {};
  return ::stat(path.ToSystemPath().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

std::function<bool(int, const char*)>& NameRefused() {
  static std::function<bool(int, const char*)> hook;
  return hook;
}

bool Refused(int toFd, const char* to) { return NameRefused() && NameRefused()(toFd, to); }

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
  if (::renameat(fromFd, from, toFd, to) != 0) return SetError(error, errno);
  return true;
}

}  // namespace

bool NoSecondNameError(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

int LinkAt(int fromFd, const char* from, int toFd, const char* to, int flags) {
  if (!g_hardLinks.load(std::memory_order_relaxed)) {
    errno = EPERM;
    return -1;
  }
  if (Refused(toFd, to)) {
    errno = EEXIST;
    return -1;
  }
  return ::linkat(fromFd, from, toFd, to, flags);
}

bool RenameAtWithoutReplacing(int fromFd, const char* from, int toFd, const char* to, int* error) {
  if (g_renameFlag.load(std::memory_order_relaxed)) {
    if (Refused(toFd, to)) return SetError(error, EEXIST);
    if (::renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE) == 0) return true;
    if (!UnknownRenameFlag(errno)) return SetError(error, errno);
  }
  // A second name fails where anything stands, as the flagged rename does;
  // the first name goes once the second is there. Where it cannot go, the
  // second goes again: the entry is then where it was, as after a failed
  // rename, never under both names as if moved.
  if (LinkAt(fromFd, from, toFd, to, 0) == 0) {
    if (::unlinkat(fromFd, from, 0) == 0) return true;
    const int failed = errno;
    ::unlinkat(toFd, to, 0);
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

bool HardLinksAllowed() { return g_hardLinks.load(std::memory_order_relaxed); }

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
