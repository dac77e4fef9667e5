#include "platform/entry_removal_right.h"

#include <fcntl.h>
#include <linux/capability.h>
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

}  // namespace

bool MayTakeEntryAway(const std::string& folderPath, const struct stat& folder, const struct stat& entry) {
  if (::faccessat(AT_FDCWD, folderPath.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
  if ((folder.st_mode & S_ISVTX) == 0) return true;
  const uid_t user = ::geteuid();
  return entry.st_uid == user || folder.st_uid == user || MayActAsAnyOwner();
}
