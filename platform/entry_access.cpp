#include "platform/entry_access.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <limits>

namespace {

// The requests within the permissions p (0 to 7): those that ask for no
// permission p lacks.
constexpr Grant RequestsWithin(unsigned p) {
  Grant grant = 0;
  for (unsigned r = 0; r < 8; ++r)
    if ((r & ~p) == 0) grant = static_cast<Grant>(grant | 1u << r);
  return grant;
}
constexpr std::array<Grant, 8> kRequestsWithin = {RequestsWithin(0), RequestsWithin(1), RequestsWithin(2),
                                                  RequestsWithin(3), RequestsWithin(4), RequestsWithin(5),
                                                  RequestsWithin(6), RequestsWithin(7)};

// The request to write into a folder and enter it: what removing or
// renaming its entries takes.
constexpr Grant kWriteIntoFolder = 1u << 3;

// The most permissions within `p` whose every request `grant` holds: those
// with the most bits (where `grant` is the union of several entries' grants,
// more than one may have as many; the first is taken).
unsigned LargestWithin(Grant grant, unsigned p) {
  unsigned best = 0;
  int bestCount = -1;
  for (unsigned q = 0; q < 8; ++q) {
    if ((q & ~p) != 0 || (kRequestsWithin[q] & ~grant) != 0 || std::popcount(q) <= bestCount) continue;
    best = q;
    bestCount = std::popcount(q);
  }
  return best;
}

bool HasMask(const EntryAccess& entry) {
  return std::any_of(entry.acl.begin(), entry.acl.end(), [](const AclEntry& e) { return e.tag == kAclMask; });
}

// Whether the kernel reads the entry's ACL at all.
bool AclCounts(const EntryAccess& entry) { return (entry.bits & S_IRWXG) != 0 && HasMask(entry); }

bool InGroup(const AccessUser& user, gid_t group) {
  return std::find(user.groups.begin(), user.groups.end(), group) != user.groups.end();
}

// Where a grant comes from beside an ACL entry (whose index stands for it).
constexpr size_t kFromGroupBits = std::numeric_limits<size_t>::max();
constexpr size_t kFromOtherBits = kFromGroupBits - 1;
constexpr size_t kFromOwnerBits = kFromGroupBits - 2;

// AccessGranted, which also tells, where `from` is given, what granted it:
// the indexes of the ACL entries, or one of the kFrom* above.
Grant Granted(const AccessUser& user, const EntryAccess& entry, std::vector<size_t>* from) {
  const auto cameFrom = [from](size_t what) {
    if (from) from->push_back(what);
  };
  if (user.uid == entry.owner) {
    cameFrom(kFromOwnerBits);
    return kRequestsWithin[(entry.bits >> 6) & 07];
  }
  if (AclCounts(entry)) {
    const unsigned mask = (entry.bits >> 3) & 07;
    for (size_t i = 0; i < entry.acl.size(); ++i) {
      if (entry.acl[i].tag != kAclUser || entry.acl[i].id != user.uid) continue;
      cameFrom(i);
      return kRequestsWithin[entry.acl[i].permissions & mask];
    }
    Grant grant = 0;
    bool inAGroup = false;
    for (size_t i = 0; i < entry.acl.size(); ++i) {
      const AclEntry& e = entry.acl[i];
      if ((e.tag != kAclGroupObj && e.tag != kAclGroup) || !InGroup(user, e.tag == kAclGroupObj ? entry.group : e.id))
        continue;
      inAGroup = true;
      grant = static_cast<Grant>(grant | kRequestsWithin[e.permissions & mask]);
      cameFrom(i);
    }
    if (inAGroup) return grant;
  } else if (InGroup(user, entry.group)) {
    cameFrom(kFromGroupBits);
    return kRequestsWithin[(entry.bits >> 3) & 07];
  }
  cameFrom(kFromOtherBits);
  return kRequestsWithin[entry.bits & 07];
}

// Calls `ask` with each user that stands for one class of the users of `a`
// and `b` (see the header), their owners and root aside, until it answers
// false; whether it never did.
template <typename Ask>
bool ForEachUserOf(const EntryAccess& a, const EntryAccess& b, Ask ask) {
  std::vector<uid_t> uids;
  std::vector<gid_t> groups{a.group, b.group};
  for (const EntryAccess* entry : {&a, &b}) {
    for (const AclEntry& e : entry->acl) {
      if (e.tag == kAclUser) uids.push_back(e.id);
      if (e.tag == kAclGroup) groups.push_back(e.id);
    }
  }
  const auto aside = [&](uid_t uid) { return uid == 0 || uid == a.owner || uid == b.owner; };
  // One uid for everyone neither names.
  uid_t anyone = 1;
  while (aside(anyone) || std::find(uids.begin(), uids.end(), anyone) != uids.end()) ++anyone;
  uids.push_back(anyone);
  std::sort(uids.begin(), uids.end());
  uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
  std::sort(groups.begin(), groups.end());
  groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
  for (const uid_t uid : uids) {
    if (aside(uid)) continue;
    if (!ask(AccessUser{uid, {}})) return false;
    for (size_t i = 0; i < groups.size(); ++i) {
      if (!ask(AccessUser{uid, std::span<const gid_t>(&groups[i], 1)})) return false;
      for (size_t j = i + 1; j < groups.size(); ++j) {
        const gid_t two[] = {groups[i], groups[j]};
        if (!ask(AccessUser{uid, two})) return false;
      }
    }
  }
  return true;
}

// Of `effective` (what an entry gives through the mask), the permissions
// beyond the most that `grant` allows.
unsigned Beyond(unsigned effective, Grant grant) { return effective & ~LargestWithin(grant, effective); }

}  // namespace

std::optional<EntryAccess> EntryAccessOf(const struct stat& status, const AccessList& acl) {
  EntryAccess entry{status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777), {}};
  if (!acl || (!acl->empty() && !ParseAccessList(*acl, entry.acl))) return std::nullopt;
  return entry;
}

Grant AccessGranted(const AccessUser& user, const EntryAccess& entry) { return Granted(user, entry, nullptr); }

bool GivesNobodyMore(const EntryAccess& given, const EntryAccess& model) {
  const bool stickyDropped = (model.bits & S_ISVTX) && !(given.bits & S_ISVTX);
  return ForEachUserOf(given, model, [&](const AccessUser& user) {
    const Grant granted = Granted(user, given, nullptr);
    return (granted & ~Granted(user, model, nullptr)) == 0 && !(stickyDropped && (granted & kWriteIntoFolder));
  });
}

EntryAccess NarrowedToGiveNobodyMore(const EntryAccess& given, const EntryAccess& model) {
  // What grants a user access (which entries, or which bits) depends on who
  // they are and on which entries `given` has, not on their permissions:
  // each entry that grants a user more than the model gives them is cut to
  // the most of what it gives that the model gives each such user. A user
  // whom several entries grant access gets their union, which is then within
  // what the model gives them too; one who got no more keeps what they got,
  // or less.
  std::vector<Grant> allowed(given.acl.size(), kRequestsWithin[7]);
  Grant allowedGroupBits = kRequestsWithin[7], allowedOtherBits = kRequestsWithin[7];
  std::vector<size_t> from;
  ForEachUserOf(given, model, [&](const AccessUser& user) {
    from.clear();
    const Grant granted = Granted(user, given, &from);
    const Grant modelGrants = Granted(user, model, nullptr);
    if ((granted & ~modelGrants) == 0) return true;
    for (const size_t what : from) {
      if (what == kFromGroupBits)
        allowedGroupBits &= modelGrants;
      else if (what == kFromOtherBits)
        allowedOtherBits &= modelGrants;
      else if (what < allowed.size())
        allowed[what] &= modelGrants;
    }
    return true;
  });
  EntryAccess narrowed = given;
  const unsigned mask = (given.bits >> 3) & 07;
  for (size_t i = 0; i < narrowed.acl.size(); ++i) {
    AclEntry& e = narrowed.acl[i];
    e.permissions = static_cast<uint16_t>(e.permissions & ~Beyond(e.permissions & mask, allowed[i]));
  }
  narrowed.bits &= ~(Beyond((given.bits >> 3) & 07, allowedGroupBits) << 3 | Beyond(given.bits & 07, allowedOtherBits));
  if ((model.bits & S_ISVTX) && !(narrowed.bits & S_ISVTX) &&
      !ForEachUserOf(narrowed, model,
                     [&](const AccessUser& user) { return !(Granted(user, narrowed, nullptr) & kWriteIntoFolder); }))
    narrowed.bits |= S_ISVTX;
  return narrowed;
}

mode_t LeastGrantedBy(const EntryAccess& entry) {
  Grant least = kRequestsWithin[7];
  ForEachUserOf(entry, entry, [&](const AccessUser& user) {
    least &= Granted(user, entry, nullptr);
    return true;
  });
  return LargestWithin(least, 07);
}
