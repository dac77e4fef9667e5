#pragma once
// AccessList and AclEntry: a file's access ACL as the system keeps it (the
// value of the extended attribute "system.posix_acl_access") and its entries
// taken apart and put together again. Plain values; any thread.
//
// The value: a 4-byte version, 2, then one 8-byte entry after another, each
// a 16-bit tag, 16-bit permissions (read 4, write 2, search or execute 1) and
// a 32-bit user or group id, little-endian; the system keeps the entries
// ordered by tag, then id.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An access ACL's value, empty where the entry has none beyond its permission
// bits (or its file system keeps none); nothing where it cannot be read.
using AccessList = std::optional<std::string>;

// The tags of the entries.
inline constexpr uint16_t kAclUserObj = 0x01;   // the owner
inline constexpr uint16_t kAclUser = 0x02;      // a named user
inline constexpr uint16_t kAclGroupObj = 0x04;  // the owning group
inline constexpr uint16_t kAclGroup = 0x08;     // a named group
inline constexpr uint16_t kAclMask = 0x10;      // the most any of the four above but the owner is given
inline constexpr uint16_t kAclOther = 0x20;     // everyone else

struct AclEntry {
  uint16_t tag = 0;
  uint16_t permissions = 0;  // 0 to 7
  uint32_t id = 0;           // the named user's or group's; unused by the other tags
};

// The entries of the value `value`; false (and no entries) where it is not
// the system's layout.
bool ParseAccessList(const std::string& value, std::vector<AclEntry>& entries);

// The value of the entries `entries` (as they are, in their order), with the
// owner's, mask and others' permissions those of the permission bits `bits`
// (07777), and, where there is no mask, the owning group's too: as the system
// keeps them alike with the bits.
std::string AccessListValue(const std::vector<AclEntry>& entries, mode_t bits);
