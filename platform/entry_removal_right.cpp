#include "platform/entry_removal_right.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// Whether the file or folder at `path` carries a flag that keeps its name
// where it is whoever asks. Only what can be opened is asked: a link, or a
// file the user may not read, counts as carrying none.
bool NameFixedByFlags(const std::string& path, const struct stat& entry) {
  if (!S_ISREG(entry.st_mode) && !S_ISDIR(entry.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  int flags = 0;
  const bool fixed = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
  ::close(fd);
  return fixed;
}

}  // namespace

bool MayTakeEntryAway(const std::string& folderPath, const struct stat& folder, const std::string& entryPath,
                      const struct stat& entry) {
  if (::faccessat(AT_FDCWD, folderPath.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  if (NameFixedByFlags(entryPath, entry)) return false;
  if ((folder.st_mode & S_ISVTX) == 0) return true;
  const uid_t user = ::geteuid();
  return entry.st_uid == user || folder.st_uid == user || MayActAsAnyOwner();
}
