#include "platform/mirrored_access.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";

// The value of the access ACL at `path`; `follow`: through a link at its
// last name, as getxattr goes.
AccessList ReadAccessList(const std::string& path, bool follow) {
  const auto read = [&](void* value, size_t size) {
    return follow ? ::getxattr(path.c_str(), kAccessAcl, value, size)
                  : ::lgetxattr(path.c_str(), kAccessAcl, value, size);
  };
  std::string value(256, '\0');
  // The ACL may grow between asking its size and reading it.
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t n = read(value.data(), value.size());
    if (n >= 0) {
      value.resize(static_cast<size_t>(n));
      return value;
    }
    if (errno == ENODATA || errno == ENOTSUP) return std::string();
    if (errno != ERANGE) return std::nullopt;
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return errno == ENODATA ? AccessList(std::string()) : std::nullopt;
    value.assign(static_cast<size_t>(size) + 64, '\0');
  }
  return std::nullopt;
}

// A path the system resolves to what `fd` holds, whatever the descriptor's
// kind (a folder held with O_PATH included).
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

AccessList AccessListIn(const OpenedFolder& folder, const std::string& name) {
  if (!folder.IsOpen() || name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  return ReadAccessList(DescriptorPath(folder.Fd()) + "/" + name, false);
}

AccessList AccessListAt(const std::string& path) {
  std::string name;
  const OpenedFolder folder = OpenFolderOf(path, name);
  return AccessListIn(folder, name);
}

AccessList AccessListOfFolder(const OpenedFolder& folder) {
  if (!folder.IsOpen()) return std::nullopt;
  return ReadAccessList(DescriptorPath(folder.Fd()), true);
}

bool GiveAccessOf(int fd, const struct stat& model, mode_t bits, const AccessListOf& aclOf, int owner) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  // Best effort: only root gives an entry away, and only a member of a group
  // gives an entry that group.
  bool given = false;
  if (owner == kTakeModelsOwner && (made.st_uid != model.st_uid || made.st_gid != model.st_gid) &&
      ::fchown(fd, model.st_uid, model.st_gid) == 0) {
    made.st_uid = model.st_uid;
    made.st_gid = model.st_gid;
    given = true;
  }
  if (made.st_gid != model.st_gid && ::fchown(fd, static_cast<uid_t>(-1), model.st_gid) == 0) {
    made.st_gid = model.st_gid;
    given = true;
  }
  // An ACL the entry took from a default ACL of its folder grants what the
  // model never granted: it goes. Most entries have none; removing none
  // succeeds too, so it is looked for first.
  const bool aclRemoved = ::fgetxattr(fd, kAccessAcl, nullptr, 0) >= 0 && ::fremovexattr(fd, kAccessAcl) == 0;
  const mode_t others = bits & S_IRWXO;
  mode_t group = bits & S_IRWXG;
  // Group bits within the others' bits give no one more than the model gives
  // everyone: neither the group nor the model's ACL matters then.
  bool aclSet = false;
  if ((group & ~(others << 3)) != 0) {
    bool groupKept = false;
    if (made.st_gid == model.st_gid && !aclOf) {
      groupKept = true;
    } else if (made.st_gid == model.st_gid) {
      // With an ACL, the model's group bits are its mask: they stand for what
      // the ACL gives, which goes along, or nothing beyond the others' bits.
      const AccessList acl = aclOf();
      aclSet = acl && !acl->empty() && ::fsetxattr(fd, kAccessAcl, acl->data(), acl->size(), 0) == 0;
      groupKept = acl && (acl->empty() || aclSet);
    }
    if (!groupKept) group &= others << 3;
  }
  const mode_t wanted = (bits & ~S_IRWXG) | group;
  // Giving an owner or group away may have cleared special bits.
  if (!aclRemoved && !aclSet && (made.st_mode & 07777) == wanted && !given) return true;
  return ::fchmod(fd, wanted) == 0;
}

mode_t CurrentUmask() {
  FILE* status = std::fopen("/proc/self/status", "re");
  if (!status) return 077;
  mode_t mask = 077;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "Umask:", 6) != 0) continue;
    char* end = nullptr;
    const unsigned long value = std::strtoul(line + 6, &end, 8);
    if (end != line + 6) mask = static_cast<mode_t>(value & 0777);
    break;
  }
  std::fclose(status);
  return mask;
}
