#include "platform/mirrored_access.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/entry_access.h"

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";

bool HasMask(const std::vector<AclEntry>& acl) {
  return std::any_of(acl.begin(), acl.end(), [](const AclEntry& e) { return e.tag == kAclMask; });
}

// The access of a model whose status is `status` and whose ACL is `acl`:
// where the ACL cannot be read (or is not of the system's layout), one that
// gives nobody but its owner anything.
EntryAccess ModelAccessOf(const struct stat& status, const AccessList& acl) {
  if (std::optional<EntryAccess> model = EntryAccessOf(status, acl)) return std::move(*model);
  return {status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777 & ~(S_IRWXG | S_IRWXO)), {}};
}

// The access an entry of `owner` and `group` (the model's) is given with
// the model's ACL (see GiveAccessOf).
EntryAccess CarriedAccess(uid_t owner, gid_t group, mode_t bits, const EntryAccess& model) {
  EntryAccess carried{owner, group, bits, model.acl};
  if (GivesNobodyMore(carried, model)) return carried;
  if ((bits & S_IRWXG) == 0 && HasMask(carried.acl)) {
    carried.bits |= model.bits & S_IRWXG;
    if (GivesNobodyMore(carried, model)) return carried;
  }
  return NarrowedToGiveNobodyMore(carried, model);
}

// Whether the folder `given` has the group of `model` and the very entries
// of its ACL (tags and ids, whatever their permissions), or no ACL.
bool NoOtherEntries(const EntryAccess& given, const EntryAccess& model) {
  if (given.acl.empty()) return true;
  return given.group == model.group &&
         std::equal(given.acl.begin(), given.acl.end(), model.acl.begin(), model.acl.end(),
                    [](const AclEntry& a, const AclEntry& b) { return a.tag == b.tag && a.id == b.id; });
}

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

// Narrows the folder `folder`, the user's own, whose access is `given`, to
// give nobody more than `model` (the bits through its path, as a folder held
// for its path alone takes no fchmod); whether it then gives nobody more, as
// it is now.
bool NarrowFolder(const OpenedFolder& folder, const EntryAccess& given, const EntryAccess& model) {
  const EntryAccess narrowed = NarrowedToGiveNobodyMore(given, model);
  const std::string path = DescriptorPath(folder.Fd());
  const bool entriesCut =
      !std::equal(narrowed.acl.begin(), narrowed.acl.end(), given.acl.begin(), given.acl.end(),
                  [](const AclEntry& a, const AclEntry& b) { return a.permissions == b.permissions; });
  if (entriesCut) {
    const std::string value = AccessListValue(narrowed.acl, narrowed.bits);
    if (::setxattr(path.c_str(), kAccessAcl, value.data(), value.size(), 0) != 0) return false;
  }
  if (::chmod(path.c_str(), narrowed.bits) != 0) return false;
  struct stat now {};
  if (!folder.Status(now)) return false;
  const std::optional<EntryAccess> after = EntryAccessOf(now, AccessListOfFolder(folder));
  return after && GivesNobodyMore(*after, model);
}

std::function<void(int)>& AfterAccessListSet() {
  static std::function<void(int)> hook;
  return hook;
}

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

AccessList AccessListOfOpenFile(int fd) {
  // Most files have none: one call tells, and nothing is allocated for it.
  char value[256];
  const ssize_t n = ::fgetxattr(fd, kAccessAcl, value, sizeof value);
  if (n >= 0) return std::string(value, static_cast<size_t>(n));
  if (errno == ENODATA || errno == ENOTSUP) return std::string();
  if (errno != ERANGE) return std::nullopt;
  return ReadAccessList(DescriptorPath(fd), true);
}

mode_t LeastOpenBitsOf(mode_t bits, const AccessList& acl) {
  // Owned by no user and of no group: its owning group counts as a group of
  // its own, and nobody is taken for its owner.
  struct stat model {};
  model.st_uid = static_cast<uid_t>(-1);
  model.st_gid = static_cast<gid_t>(-1);
  model.st_mode = bits;
  const mode_t least = LeastGrantedBy(ModelAccessOf(model, acl));
  return (bits & ~(S_IRWXG | S_IRWXO)) | least << 3 | least;
}

bool GiveAccessOf(int fd, const struct stat& model, mode_t bits, const AccessList& acl, int owner) {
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
  const bool groupKept = made.st_gid == model.st_gid;
  std::optional<EntryAccess> modelAccess;
  if (groupKept && acl && !acl->empty()) modelAccess = EntryAccessOf(model, acl);
  if (modelAccess) {
    // The model's entries with the final owner's, mask and others' bits, in
    // one step: no moment with the model's own mask where `bits` cut it.
    const EntryAccess carried = CarriedAccess(made.st_uid, made.st_gid, bits, *modelAccess);
    const std::string value = AccessListValue(carried.acl, carried.bits);
    if (::fsetxattr(fd, kAccessAcl, value.data(), value.size(), 0) == 0) {
      if (const auto& hook = AfterAccessListSet()) hook(fd);
      // Only special bits the system dropped may be missing now.
      struct stat now {};
      if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) == carried.bits) return true;
      return ::fchmod(fd, carried.bits) == 0;
    }
  }
  const mode_t wanted = groupKept && acl && acl->empty() ? bits : LeastOpenBitsOf(bits, acl);
  // Giving an owner or group away may have cleared special bits.
  if (!aclRemoved && !given && (made.st_mode & 07777) == wanted) return true;
  return ::fchmod(fd, wanted) == 0;
}

bool MayFillAsMirror(const OpenedFolder& folder, const struct stat& status, const std::string& mirroredPath) {
  const bool own = status.st_uid == ::geteuid();
  const OpenedFolder mirrored = OpenFolder(mirroredPath);
  struct stat modelStatus {};
  if (!mirrored.Status(modelStatus)) return own;
  if (!own && modelStatus.st_uid != status.st_uid) return false;
  const AccessList modelAcl = AccessListOfFolder(mirrored);
  if (!own && !modelAcl) return false;
  const EntryAccess model = ModelAccessOf(modelStatus, modelAcl);
  const std::optional<EntryAccess> given = EntryAccessOf(status, AccessListOfFolder(folder));
  if (!given) return false;
  if (!own) return NoOtherEntries(*given, model) && GivesNobodyMore(*given, model);
  return GivesNobodyMore(*given, model) || NarrowFolder(folder, *given, model);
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

void SetAfterAccessListSetForTests(std::function<void(int fd)> hook) { AfterAccessListSet() = std::move(hook); }
