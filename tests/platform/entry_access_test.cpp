// What a user may do with a file or folder, as the kernel grants it: random
// modes and ACLs (empty masks among them) on real files and folders, tried by
// users in child processes with access(2), request by request; and the
// comparison of two entries through a few users that stand for all, against
// every user of a small world, with the narrowing that makes one give nobody
// more than the other.
#include "platform/entry_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/mirrored_access.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kEntryOwner = 23470;
constexpr uid_t kEntryNamed[] = {23471, 23472};
constexpr uid_t kEntryPlain = 23473;
constexpr gid_t kEntryGroups[] = {23480, 23481, 23482};  // the first owns the entries below

std::string EntryPermText(unsigned p) {
  return std::string(p & 4 ? "r" : "-") + (p & 2 ? "w" : "-") + (p & 1 ? "x" : "-");
}

std::string EntryModeText(mode_t bits) {
  char text[16];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(bits));
  return text;
}

// setfacl's text of a random ACL with the owner's, group's and others' bits
// of `mode`: named users and groups, each maybe, and a mask, empty at times.
std::string RandomAclText(std::mt19937& random, mode_t mode) {
  std::string text =
      "u::" + EntryPermText((mode >> 6) & 7) + ",g::" + EntryPermText(random() % 8) + ",o::" + EntryPermText(mode & 7);
  for (const uid_t uid : kEntryNamed)
    if (random() % 2) text += ",u:" + std::to_string(uid) + ":" + EntryPermText(random() % 8);
  for (const gid_t gid : kEntryGroups)
    if (random() % 3 == 0) text += ",g:" + std::to_string(gid) + ":" + EntryPermText(random() % 8);
  const unsigned mask = random() % 3 == 0 ? 0 : random() % 8;
  return text + ",m::" + EntryPermText(mask);
}

// Files and folders of kEntryOwner with random bits, most with an ACL, each
// tried by users of every kind (the owner, named users, anyone) in sets of
// groups, each request (read, write, search or execute, and their unions)
// on its own: the kernel's answer is AccessGranted's.
TEST(EntryAccess, WhatAUserMayDoIsWhatTheKernelGrants) {
  qzu_test::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  std::mt19937 random(75);
  struct Made {
    fs::path path;
    std::string acl;
    EntryAccess access;
  };
  std::vector<Made> made;
  for (int i = 0; i < 48; ++i) {
    const fs::path p = dir.path() / ("e" + std::to_string(i));
    if (i % 2)
      fs::create_directory(p);
    else
      qzu_test::WriteFileText(p, "text");
    const mode_t mode = random() % 01000;
    ASSERT_EQ(::chown(p.c_str(), kEntryOwner, kEntryGroups[0]), 0);
    ASSERT_EQ(::chmod(p.c_str(), mode), 0);
    std::string acl;
    if (i % 5 != 0) {
      acl = RandomAclText(random, mode);
      if (std::system(("setfacl -n --set '" + acl + "' '" + p.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
    }
    struct stat status {};
    ASSERT_EQ(::lstat(p.c_str(), &status), 0);
    const std::optional<EntryAccess> access = EntryAccessOf(status, AccessListAt(p.string()));
    ASSERT_TRUE(access) << p;
    ASSERT_EQ(access->acl.empty(), acl.empty()) << acl;
    made.push_back({p, acl, *access});
  }
  const std::vector<std::vector<gid_t>> groupSets = {{},
                                                     {kEntryGroups[0]},
                                                     {kEntryGroups[1]},
                                                     {kEntryGroups[0], kEntryGroups[1]},
                                                     {kEntryGroups[1], kEntryGroups[2]},
                                                     {kEntryGroups[0], kEntryGroups[1], kEntryGroups[2]}};
  for (const uid_t uid : {kEntryOwner, kEntryNamed[0], kEntryNamed[1], kEntryPlain}) {
    for (const std::vector<gid_t>& groups : groupSets) {
      const std::optional<std::string> wrong = qzu_test::RunAsUser(
          uid,
          [&] {
            // The user's own group, of the number of the uid, is one of theirs.
            std::vector<gid_t> all = groups;
            all.push_back(static_cast<gid_t>(uid));
            const AccessUser user{uid, all};
            std::string said;
            for (const Made& m : made) {
              const Grant granted = AccessGranted(user, m.access);
              for (int r = 1; r < 8; ++r) {
                const bool kernel = ::access(m.path.c_str(), r) == 0;
                if (kernel != ((granted >> r) & 1))
                  said += m.path.filename().string() + " (" + (m.acl.empty() ? "no ACL" : m.acl) + ", mode " +
                          EntryModeText(m.access.bits) + "): request " + std::to_string(r) + ": the kernel " +
                          (kernel ? "grants" : "refuses") + "\n";
              }
            }
            return said;
          },
          std::vector<unsigned>(groups.begin(), groups.end()));
      if (!wrong) GTEST_SKIP() << "the process may not become another user";
      EXPECT_EQ(*wrong, "") << "uid " << uid << " in " << groups.size() << " groups";
    }
  }
}

// A small world: two owners, two named users, root and anyone else; four
// groups, and every set of them.
constexpr uid_t kWorldOwners[] = {501, 502};
constexpr uid_t kWorldNamed[] = {601, 602};
constexpr gid_t kWorldGroups[] = {701, 702, 703, 704};

EntryAccess RandomWorldEntry(std::mt19937& random, bool folder) {
  EntryAccess e;
  e.owner = kWorldOwners[random() % 2];
  e.group = kWorldGroups[random() % 3];
  e.bits = static_cast<mode_t>(random() % 01000) | (folder && random() % 3 == 0 ? S_ISVTX : 0);
  if (random() % 4 == 0) return e;
  e.acl.push_back({kAclUserObj, static_cast<uint16_t>((e.bits >> 6) & 7), static_cast<uint32_t>(-1)});
  for (const uid_t uid : kWorldNamed)
    if (random() % 2) e.acl.push_back({kAclUser, static_cast<uint16_t>(random() % 8), uid});
  e.acl.push_back({kAclGroupObj, static_cast<uint16_t>(random() % 8), static_cast<uint32_t>(-1)});
  for (const gid_t gid : kWorldGroups)
    if (random() % 3 == 0) e.acl.push_back({kAclGroup, static_cast<uint16_t>(random() % 8), gid});
  // An empty mask now and then.
  const mode_t mask = random() % 3 == 0 ? 0 : random() % 8;
  e.bits = (e.bits & ~S_IRWXG) | mask << 3;
  e.acl.push_back({kAclMask, static_cast<uint16_t>(mask), static_cast<uint32_t>(-1)});
  e.acl.push_back({kAclOther, static_cast<uint16_t>(e.bits & 7), static_cast<uint32_t>(-1)});
  return e;
}

// The entry as a text for failure messages.
std::string WorldText(const EntryAccess& e) {
  std::string text = std::to_string(e.owner) + ":" + std::to_string(e.group) + " " + EntryModeText(e.bits);
  for (const AclEntry& a : e.acl)
    text += " " + std::to_string(a.tag) + ":" + (a.id == static_cast<uint32_t>(-1) ? "" : std::to_string(a.id)) + ":" +
            EntryPermText(a.permissions);
  return text;
}

// Every user of the world but root and the owners of `a` and `b`, in every
// set of the world's groups.
template <typename Ask>
bool EveryWorldUser(const EntryAccess& a, const EntryAccess& b, Ask ask) {
  for (const uid_t uid : {kWorldOwners[0], kWorldOwners[1], kWorldNamed[0], kWorldNamed[1], uid_t{999}}) {
    if (uid == a.owner || uid == b.owner) continue;
    for (unsigned set = 0; set < 16; ++set) {
      std::vector<gid_t> groups;
      for (unsigned i = 0; i < 4; ++i)
        if (set >> i & 1) groups.push_back(kWorldGroups[i]);
      if (!ask(AccessUser{uid, groups})) return false;
    }
  }
  return true;
}

bool NobodyInTheWorldGetsMore(const EntryAccess& given, const EntryAccess& model) {
  const bool stickyDropped = (model.bits & S_ISVTX) && !(given.bits & S_ISVTX);
  return EveryWorldUser(given, model, [&](const AccessUser& user) {
    const Grant g = AccessGranted(user, given);
    return (g & ~AccessGranted(user, model)) == 0 && !(stickyDropped && (g >> 3 & 1));
  });
}

// GivesNobodyMore asks a few users in sets of one or two groups; every user
// in every set of groups agrees. The narrowed entry gives nobody in the
// world more than the model, nobody more than it gave, keeps its entries,
// and each permission it cut would give someone more if it were back.
TEST(EntryAccess, AFewUsersStandForEveryoneAndNarrowingCutsOnlyWhatGivesMore) {
  std::mt19937 random(75);
  int more = 0, noMore = 0;
  for (int i = 0; i < 3000; ++i) {
    const bool folder = random() % 2;
    const EntryAccess model = RandomWorldEntry(random, folder);
    EntryAccess given = RandomWorldEntry(random, folder);
    // Often the same entries as the model, with other permissions.
    if (random() % 2 && !model.acl.empty()) {
      given.acl = model.acl;
      for (AclEntry& e : given.acl) e.permissions = static_cast<uint16_t>(random() % 8);
      given.bits = (given.bits & ~S_IRWXG) | mode_t{given.acl[given.acl.size() - 2].permissions} << 3;
    }
    const bool expected = NobodyInTheWorldGetsMore(given, model);
    ASSERT_EQ(GivesNobodyMore(given, model), expected) << "case " << i;
    (expected ? noMore : more) += 1;
    const EntryAccess narrowed = NarrowedToGiveNobodyMore(given, model);
    SCOPED_TRACE("given " + WorldText(given) + "\nmodel " + WorldText(model) + "\nnarrowed " + WorldText(narrowed));
    ASSERT_TRUE(NobodyInTheWorldGetsMore(narrowed, model)) << "case " << i;
    ASSERT_TRUE(EveryWorldUser(narrowed, given,
                               [&](const AccessUser& user) {
                                 return narrowed.owner == given.owner &&
                                        (AccessGranted(user, narrowed) & ~AccessGranted(user, given)) == 0;
                               }))
        << "case " << i;
    ASSERT_EQ(narrowed.acl.size(), given.acl.size());
    // The owner's bits stay, and so does the mask.
    const mode_t kept = given.acl.empty() ? S_IRWXU : S_IRWXU | S_IRWXG;
    ASSERT_EQ(narrowed.bits & kept, given.bits & kept) << "case " << i;
    if (expected) {
      ASSERT_EQ(narrowed.bits, given.bits) << "case " << i;
    }
    // Each permission cut, given back alone, gives someone more.
    for (size_t e = 0; e < given.acl.size(); ++e) {
      for (unsigned bit = 1; bit < 8; bit <<= 1) {
        if (!(given.acl[e].permissions & bit) || (narrowed.acl[e].permissions & bit)) continue;
        EntryAccess back = narrowed;
        back.acl[e].permissions = static_cast<uint16_t>(back.acl[e].permissions | bit);
        EXPECT_FALSE(NobodyInTheWorldGetsMore(back, model)) << "case " << i << ", entry " << e << ", bit " << bit;
      }
    }
    for (mode_t bit = 1; bit < 0100; bit <<= 1) {
      if (!(given.bits & bit) || (narrowed.bits & bit)) continue;
      EntryAccess back = narrowed;
      back.bits |= bit;
      EXPECT_FALSE(NobodyInTheWorldGetsMore(back, model)) << "case " << i << ", bit " << bit;
    }
  }
  // The world's cases hold both answers, each many times.
  EXPECT_GT(more, 200);
  EXPECT_GT(noMore, 200);
}

}  // namespace
