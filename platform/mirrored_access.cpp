#include "platform/mirrored_access.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";

// The layout of the attribute's value (see AccessList).
constexpr size_t kAclHeaderSize = 4;
constexpr size_t kAclEntrySize = 8;
constexpr uint32_t kAclVersion = 2;
constexpr uint16_t kAclUserObj = 0x01;
constexpr uint16_t kAclGroupObj = 0x04;
constexpr uint16_t kAclMask = 0x10;
constexpr uint16_t kAclOther = 0x20;

uint16_t Read16(const std::string& value, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(value[at]) | static_cast<uint8_t>(value[at + 1]) << 8);
}

uint32_t Read32(const std::string& value, size_t at) {
  return static_cast<uint32_t>(Read16(value, at)) | static_cast<uint32_t>(Read16(value, at + 2)) << 16;
}

bool WellFormed(const std::string& acl) {
  return acl.size() >= kAclHeaderSize && (acl.size() - kAclHeaderSize) % kAclEntrySize == 0 &&
         Read32(acl, 0) == kAclVersion;
}

// Where each entry's tag, permissions and id stand.
size_t TagAt(size_t entry) { return kAclHeaderSize + entry * kAclEntrySize; }
size_t PermissionsAt(size_t entry) { return TagAt(entry) + 2; }
size_t IdAt(size_t entry) { return TagAt(entry) + 4; }
size_t EntryCount(const std::string& acl) { return (acl.size() - kAclHeaderSize) / kAclEntrySize; }

// `acl` (well formed) with its owner's, mask and others' entries holding
// those of `bits`, so that setting it gives the entry its final bits in one
// step; without a mask, the owning group's entry stands for the group's bits.
std::string WithBits(std::string acl, mode_t bits) {
  bool masked = false;
  for (size_t i = 0; i < EntryCount(acl); ++i) masked = masked || Read16(acl, TagAt(i)) == kAclMask;
  for (size_t i = 0; i < EntryCount(acl); ++i) {
    const uint16_t tag = Read16(acl, TagAt(i));
    int shift = -1;
    if (tag == kAclUserObj)
      shift = 6;
    else if (tag == kAclMask || (tag == kAclGroupObj && !masked))
      shift = 3;
    else if (tag == kAclOther)
      shift = 0;
    if (shift < 0) continue;
    acl[PermissionsAt(i)] = static_cast<char>((bits >> shift) & 07);
    acl[PermissionsAt(i) + 1] = '\0';
  }
  return acl;
}

// What every entry of a model with permission bits `bits` and ACL `acl` but
// its owner's gives (0 to 7). The mask and the others' entry are those of
// `bits`, which may be narrower than the model's own (a folder's less the
// umask); each entry is read through the mask.
mode_t LeastGrant(mode_t bits, const AccessList& acl) {
  if (!acl || (!acl->empty() && !WellFormed(*acl))) return 0;
  mode_t least = bits & (bits >> 3) & 07;
  if (acl->empty()) return least;
  for (size_t i = 0; i < EntryCount(*acl); ++i)
    if (Read16(*acl, TagAt(i)) != kAclUserObj) least &= Read16(*acl, PermissionsAt(i)) & 07;
  return least;
}

// Whether the ACL `given` (well formed) holds the very entries of `model`,
// none of them more open, the owner's aside: so it gives each user what the
// model gives them at most.
bool SameEntriesNoneMoreOpen(const std::string& given, const std::string& model) {
  if (!WellFormed(given) || !WellFormed(model) || given.size() != model.size()) return false;
  for (size_t i = 0; i < EntryCount(given); ++i) {
    const uint16_t tag = Read16(given, TagAt(i));
    if (tag != Read16(model, TagAt(i)) || Read32(given, IdAt(i)) != Read32(model, IdAt(i))) return false;
    if (tag != kAclUserObj && (Read16(given, PermissionsAt(i)) & ~Read16(model, PermissionsAt(i)) & 07) != 0)
      return false;
  }
  return true;
}

// Whether a folder whose status is `given` and whose ACL is `givenAcl` gives
// nobody but its owner more than the folder whose status is `model` and whose
// ACL is `modelAcl` gives them (both of one owner).
bool GivesNoMoreThan(const struct stat& given, const std::string& givenAcl, const struct stat& model,
                     const std::string& modelAcl) {
  // Without the sticky bit, whoever may write there removes anyone's files.
  if ((model.st_mode & S_ISVTX) && !(given.st_mode & S_ISVTX) && (given.st_mode & (S_IWGRP | S_IWOTH))) return false;
  if (!givenAcl.empty()) return given.st_gid == model.st_gid && SameEntriesNoneMoreOpen(givenAcl, modelAcl);
  const mode_t group = (given.st_mode >> 3) & 07, others = given.st_mode & 07;
  if (given.st_gid == model.st_gid && modelAcl.empty())
    return (group & ~(model.st_mode >> 3)) == 0 && (others & ~model.st_mode & 07) == 0;
  // Its group or its others may hold anyone the model names or groups.
  const mode_t least = LeastGrant(model.st_mode & 07777, modelAcl);
  return (group & ~least) == 0 && (others & ~least) == 0;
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
  const mode_t least = LeastGrant(bits, acl);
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
  if (groupKept && acl && !acl->empty() && WellFormed(*acl)) {
    // The model's entries with the final owner's, mask and others' bits, in
    // one step: no moment with the model's own mask where `bits` cut it.
    const std::string value = WithBits(*acl, bits);
    if (::fsetxattr(fd, kAccessAcl, value.data(), value.size(), 0) == 0) {
      if (const auto& hook = AfterAccessListSet()) hook(fd);
      // Only special bits the system dropped may be missing now.
      struct stat now {};
      if (::fstat(fd, &now) == 0 && (now.st_mode & 07777) == bits) return true;
      return ::fchmod(fd, bits) == 0;
    }
  }
  const mode_t wanted = groupKept && acl && acl->empty() ? bits : LeastOpenBitsOf(bits, acl);
  // Giving an owner or group away may have cleared special bits.
  if (!aclRemoved && !given && (made.st_mode & 07777) == wanted) return true;
  return ::fchmod(fd, wanted) == 0;
}

bool MayFillAsMirror(const OpenedFolder& folder, const struct stat& status, const std::string& mirroredPath) {
  if (status.st_uid == ::geteuid()) return true;
  const OpenedFolder mirrored = OpenFolder(mirroredPath);
  struct stat model {};
  if (!mirrored.Status(model) || model.st_uid != status.st_uid) return false;
  const AccessList givenAcl = AccessListOfFolder(folder);
  const AccessList modelAcl = AccessListOfFolder(mirrored);
  return givenAcl && modelAcl && GivesNoMoreThan(status, *givenAcl, model, *modelAcl);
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
