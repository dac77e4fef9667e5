#pragma once
// AccessGranted: what a user may do with a file or folder, as the Linux
// kernel's own permission check decides it (generic_permission: the owner's
// bits; else, where the group class bits are not empty, the access ACL;
// else the group's or the others' bits); and GivesNobodyMore and
// NarrowedToGiveNobodyMore, which compare two entries user by user with it.
// Plain values, nothing is looked at on the disk; any thread.
//
// The check, for a user who is not the owner:
// - the ACL counts only where it has a mask and the group class bits (which
//   are then the mask) are not empty. Where they are empty the kernel never
//   reads it: the users and groups it names count as others, and the
//   members of the owning group get the group bits, nothing;
// - where it counts: a named user gets that entry through the mask, and
//   nothing else matters for them; else a member of the owning group or of a
//   named group may make a request that any one of those entries grants
//   through the mask (so a user in two groups that grant read and write
//   apart may read, and may write, but may not open for both at once); one
//   who is in such a group but whom none of them grants a request does not
//   get it from the others' entry either; everyone else gets the others';
// - without an ACL that counts: a member of the owning group gets the group
//   bits, everyone else the others' bits.
// Capabilities (root's) are no part of it.
//
// Comparing entries without asking about every user there is: a user's
// access depends only on whether they are the owner or a user an ACL names,
// and on which of the groups the entries name they are in. So every user
// but the owners is one of finitely many: one of the named users, or anyone
// else (one uid stands for them), in any set of the groups named. And the
// sets of one or two of those groups, beside no group, are enough: where an
// entry's users are judged by their groups, what someone in a set of groups
// may do is the union of what each of its groups grants on its own (or the
// others' where none is named), so a user who gets more from `given` than
// from `model` in some set does so already in a set of the group that gives
// it them in `given` and at most one group that counts in `model`. The
// comparison thus asks (named users + 1) x (1 + g + g(g-1)/2) users, g being
// the number of groups either entry names, owning groups included.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/access_list_value.h"

// A user as the kernel checks them: their uid and every group they are in,
// their own included.
struct AccessUser {
  uid_t uid = 0;
  std::span<const gid_t> groups;
};

// A file's or folder's owner, group, permission bits and access ACL (its
// entries, none where it has none beyond its bits). The bits stand for the
// owner's, mask and others' entries, which the system keeps alike with them.
struct EntryAccess {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t bits = 0;  // 07777
  std::vector<AclEntry> acl;
};

// The entry whose status is `status` and whose access ACL is `acl`; nothing
// where the ACL could not be read or is not of the system's layout.
std::optional<EntryAccess> EntryAccessOf(const struct stat& status, const AccessList& acl);

// The requests a user may make, one bit for each: bit r (1 << r) set where
// the request r (a union of read 4, write 2, search or execute 1) is
// granted. Request 0, asking for nothing, is always granted.
using Grant = uint8_t;

// What `user` may do with `entry`, as the kernel decides it (above).
Grant AccessGranted(const AccessUser& user, const EntryAccess& entry);

// Whether `given` gives nobody more than `model` does: every user but the
// owner of either (who may give themselves anything there) and root (whom
// no bits keep out) may make no request of `given` that `model` refuses
// them; and where `model` is a sticky folder and `given` is not, nobody but
// the owners may write into `given`, as they could remove anyone's entries.
bool GivesNobodyMore(const EntryAccess& given, const EntryAccess& model);

// `given` with the permissions of the entries that give users more than
// `model` does (its named users', owning and named groups', and others')
// cut to what `model` gives them, and the sticky bit of a sticky `model`
// where users may write into it: then GivesNobodyMore(result, model) holds.
// Nothing is widened, and an entry that gives nobody more is left as it is;
// the owner's bits, the mask, the owner, the group and the entries
// themselves stay.
EntryAccess NarrowedToGiveNobodyMore(const EntryAccess& given, const EntryAccess& model);

// The most that every user but `entry`'s owner and root may do with it,
// as permissions (0 to 7): what a new entry may give its group and everyone
// else without giving anybody more.
mode_t LeastGrantedBy(const EntryAccess& entry);
