#include "platform/entry_removal_right.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace {

// Whether the process may act as the owner of any file: the sticky bit's
// exception. Asked of the kernel, as root may run without it (a container
// that drops it) and another user may hold it.
bool MayActAsAnyOwner() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (::syscall(SYS_capget, &header, data) != 0) return ::geteuid() == 0;
  return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

FixingAttribute AttributeOf(bool immutable, bool appendOnly) {
  if (immutable) return FixingAttribute::kImmutable;
  return appendOnly ? FixingAttribute::kAppendOnly : FixingAttribute::kNone;
}

// The flags themselves, for a file system whose status does not tell them:
// only what can be opened is asked.
FixingAttribute AttributeByFlags(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FixingAttribute::kNone;
  int flags = 0;
  const bool read = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  ::close(fd);
  if (!read) return FixingAttribute::kNone;
  return AttributeOf((flags & FS_IMMUTABLE_FL) != 0, (flags & FS_APPEND_FL) != 0);
}

}  // namespace

FixingAttribute FixingAttributeOf(const std::string& path, const struct stat& status) {
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return FixingAttribute::kNone;
  // The status tells the attributes without opening the file, so that a
  // folder the user may not read is told as well.
  struct statx told {};
  constexpr uint64_t kBoth = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, 0, &told) == 0 &&
      (told.stx_attributes_mask & kBoth) == kBoth)
    return AttributeOf((told.stx_attributes & STATX_ATTR_IMMUTABLE) != 0, (told.stx_attributes & STATX_ATTR_APPEND) != 0);
  return AttributeByFlags(path);
}

bool MayTakeEntryAwayOnceUnfixed(const std::string& folderPath, const struct stat& folder, const struct stat& entry) {
  if (::faccessat(AT_FDCWD, folderPath.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  if ((folder.st_mode & S_ISVTX) == 0) return true;
  const uid_t user = ::geteuid();
  return entry.st_uid == user || folder.st_uid == user || MayActAsAnyOwner();
}

bool MayTakeEntryAway(const std::string& folderPath, const struct stat& folder, const std::string& entryPath,
                      const struct stat& entry) {
  return MayTakeEntryAwayOnceUnfixed(folderPath, folder, entry) &&
         FixingAttributeOf(entryPath, entry) == FixingAttribute::kNone &&
         FixingAttributeOf(folderPath, folder) == FixingAttribute::kNone;
}
