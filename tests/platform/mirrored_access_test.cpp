// The access of what is made after a model: the bits a new entry may have
// where the model's ACL does not go with it (what every entry of the model
// gives), a model's ACL set on a made folder with its final mask in one step,
// and which folders of a batch's trees that are there already may receive
// files as the mirror of another (the owner's, no more open). ACLs are made
// with setfacl as a user makes them.
#include "platform/mirrored_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs setfacl with `arguments` on `p`; false where ACLs cannot be set here.
bool AclSet(const std::string& arguments, const fs::path& p) {
  return std::system(("setfacl " + arguments + " '" + p.string() + "' 2>/dev/null").c_str()) == 0;
}

// The ACL `entries` (setfacl's -m text, "" for none) on a file of mode
// `mode`, as the system keeps it.
std::optional<AccessList> AclOfFileWith(mode_t mode, const std::string& entries) {
  qzu_test::TempDir dir;
  const fs::path file = dir.path() / "f";
  qzu_test::WriteFileText(file, "");
  if (::chmod(file.c_str(), mode) != 0) return std::nullopt;
  if (!entries.empty() && !AclSet("-m " + entries, file)) return std::nullopt;
  return AccessListAt(file.string());
}

// The owning group's and the named users' and groups' entries of `acl`
// ("u:12345:--- g::r-x"), "" for none.
std::string EntriesText(const AccessList& acl) {
  std::vector<AclEntry> entries;
  if (!acl || acl->empty() || !ParseAccessList(*acl, entries)) return acl ? "" : "unread";
  std::string text;
  for (const AclEntry& e : entries) {
    const char* tag = e.tag == kAclGroupObj ? "g:" : e.tag == kAclUser ? "u:" : e.tag == kAclGroup ? "g:" : nullptr;
    if (!tag) continue;
    const std::string id = e.tag == kAclUser || e.tag == kAclGroup ? std::to_string(e.id) : "";
    text += std::string(text.empty() ? "" : " ") + tag + id + ":" + (e.permissions & 4 ? "r" : "-") +
            (e.permissions & 2 ? "w" : "-") + (e.permissions & 1 ? "x" : "-");
  }
  return text;
}

// Named entries may take away as well as give: every entry but the owner's
// counts, each through the mask, and so do the owning group and the others.
TEST(MirroredAccess, LeastOpenBitsAreWhatEveryEntryOfTheModelGives) {
  const std::string named = "u:" + std::to_string(qzu_test::kSomeoneElse);
  const std::string group = "g:" + std::to_string(qzu_test::kSomeoneElse);
  const struct {
    const char* name;
    mode_t mode;
    std::string entries;
    mode_t least;
  } cases[] = {
      {"no ACL, group and others alike", 0644, "", 0644},
      {"no ACL, the group more open", 0664, "", 0644},
      {"no ACL, the others more open", 0604, "", 0600},
      {"no ACL, the group alone", 0640, "", 0600},
      {"a named user kept out", 0644, named + ":---", 0600},
      {"a named group kept out", 0666, group + ":---", 0600},
      {"a named user given more, cut by the mask", 0640, named + ":rwx,m::r--", 0600},
      {"a named user given as much as all", 0755, named + ":r-x", 0755},
      {"a named group given less than the others", 0666, group + ":r--", 0644},
      {"the owner's own bits and the special bits stay", 04711, named + ":--x", 04711},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<AccessList> acl = AclOfFileWith(c.mode, c.entries);
    if (!acl) GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
    ASSERT_TRUE(acl->has_value());
    EXPECT_EQ(acl->value().empty(), c.entries.empty());
    EXPECT_EQ(qzu_test::OctalBits(LeastOpenBitsOf(c.mode, *acl)), qzu_test::OctalBits(c.least));
  }
  // An ACL that could not be read may hold any entry.
  EXPECT_EQ(qzu_test::OctalBits(LeastOpenBitsOf(0755, std::nullopt)), "0700");
}

// A folder made private and then given its model's ACL never holds the
// model's own mask where the umask cut it: the ACL it is given holds the
// final mask, owner and others, and nothing is left to cut afterwards.
TEST(MirroredAccess, AFolderTakesItsModelsAclWithTheFinalMaskInOneStep) {
  qzu_test::TempDir dir;
  const fs::path model = dir.path() / "model", made = dir.path() / "made";
  fs::create_directories(model);
  ASSERT_EQ(::chmod(model.c_str(), 0770), 0);
  if (!AclSet("-m u:" + std::to_string(qzu_test::kSomeoneElse) + ":rwx,m::rwx", model))
    GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
  ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
  struct stat modelStatus{};
  ASSERT_EQ(::stat(model.c_str(), &modelStatus), 0);
  const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The model's bits less the umask 027, with the owner's way in.
  const mode_t bits = 0750;
  std::string seen;
  SetAfterAccessListSetForTests([&seen](int held) {
    struct stat now{};
    seen = ::fstat(held, &now) == 0 ? qzu_test::OctalBits(now.st_mode & 07777) : "none";
  });
  const bool given = GiveAccessOf(fd, modelStatus, bits, AccessListAt(model.string()), kKeepOwner);
  SetAfterAccessListSetForTests(nullptr);
  ::close(fd);
  ASSERT_TRUE(given);
  EXPECT_EQ(seen, "0750");
  struct stat after{};
  ASSERT_EQ(::stat(made.c_str(), &after), 0);
  EXPECT_EQ(qzu_test::OctalBits(after.st_mode & 07777), "0750");
  const AccessList acl = AccessListAt(made.string());
  ASSERT_TRUE(acl && !acl->empty()) << "the model's ACL did not go along";
  EXPECT_EQ(qzu_test::OctalBits(LeastOpenBitsOf(after.st_mode & 07777, acl)), "0700");
}

// A folder of a batch's trees that is there already: the user's own takes
// files; another user's only where that user owns the folder it mirrors and
// it gives nobody else more than that folder does, by the folder's own bits
// (not cut by the umask) and ACL.
TEST(MirroredAccess, AnotherUsersFolderTakesFilesOnlyAsAMirrorOfTheirsNoMoreOpen) {
  const std::string named = "u:" + std::to_string(qzu_test::kSomeoneElse) + ":";
  struct Side {
    unsigned owner;
    unsigned group;
    mode_t mode;
    std::string entries;  // setfacl -m, "" for none
  };
  const Side theirs{qzu_test::kNobody, qzu_test::kNobody, 0755, ""};
  const struct {
    const char* name;
    Side mirrored;  // mode 0 for a folder that is not there
    Side folder;
    bool mayFill;
  } cases[] = {
      {"alike", theirs, theirs, true},
      {"less open", theirs, {qzu_test::kNobody, qzu_test::kNobody, 0700, ""}, true},
      {"its group may write", theirs, {qzu_test::kNobody, qzu_test::kNobody, 0775, ""}, false},
      {"anyone may write", theirs, {qzu_test::kNobody, qzu_test::kNobody, 0777, ""}, false},
      {"the mirrored folder is another user's", {0, 0, 0755, ""}, theirs, false},
      {"the mirrored folder is not there", {qzu_test::kNobody, qzu_test::kNobody, 0, ""}, theirs, false},
      {"the user's own, open to all", {qzu_test::kNobody, 0, 0700, ""}, {0, 0, 0777, ""}, true},
      {"another group, read by the mirrored folder's",
       {qzu_test::kNobody, qzu_test::kNobody, 0750, ""},
       {qzu_test::kNobody, qzu_test::kSomeoneElse, 0750, ""},
       false},
      {"another group, nothing for it", {qzu_test::kNobody, qzu_test::kNobody, 0750, ""},
       {qzu_test::kNobody, qzu_test::kSomeoneElse, 0700, ""}, true},
      {"the sticky bit dropped", {qzu_test::kNobody, qzu_test::kNobody, 01777, ""},
       {qzu_test::kNobody, qzu_test::kNobody, 0777, ""}, false},
      {"the sticky bit kept", {qzu_test::kNobody, qzu_test::kNobody, 01777, ""},
       {qzu_test::kNobody, qzu_test::kNobody, 01777, ""}, true},
      {"a named user kept out there, let in here", {qzu_test::kNobody, qzu_test::kNobody, 0755, named + "---"},
       theirs, false},
      {"the same ACL", {qzu_test::kNobody, qzu_test::kNobody, 0750, named + "r-x"},
       {qzu_test::kNobody, qzu_test::kNobody, 0750, named + "r-x"}, true},
      {"an ACL the mirrored folder lacks", theirs, {qzu_test::kNobody, qzu_test::kNobody, 0755, named + "---"},
       false},
      {"the ACL more open", {qzu_test::kNobody, qzu_test::kNobody, 0750, named + "r-x"},
       {qzu_test::kNobody, qzu_test::kNobody, 0770, named + "rwx"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::TempDir dir;
    const fs::path mirrored = dir.path() / "mirrored", folder = dir.path() / "folder";
    const auto make = [](const fs::path& p, const Side& side) {
      fs::create_directories(p);
      if (::chown(p.c_str(), side.owner, side.group) != 0 || ::chmod(p.c_str(), side.mode) != 0) return false;
      return side.entries.empty() || AclSet("-m " + side.entries, p);
    };
    if ((c.mirrored.mode != 0 && !make(mirrored, c.mirrored)) || !make(folder, c.folder))
      GTEST_SKIP() << "the process may not give files away, or ACLs cannot be set here";
    const OpenedFolder held = OpenFolder(folder.string());
    struct stat status{};
    ASSERT_TRUE(held.Status(status));
    EXPECT_EQ(MayFillAsMirror(held, status, mirrored.string()), c.mayFill);
  }
}

// A folder of the user's own in a batch's trees that gives someone more than
// the folder it mirrors gives them is narrowed to give nobody more, its bits
// and its ACL's entries; one that gives nobody more is left as it is, more
// private or not. One that cannot be changed (immutable) and gives more
// receives nothing.
TEST(MirroredAccess, TheUsersOwnFolderIsNarrowedToGiveNobodyMoreAndNeverWidened) {
  const std::string named = "u:" + std::to_string(qzu_test::kSomeoneElse) + ":";
  const unsigned nobody = qzu_test::kNobody, someone = qzu_test::kSomeoneElse;
  const struct {
    const char* name;
    unsigned mirroredGroup;
    mode_t mirroredMode;
    std::string mirroredEntries;  // setfacl -m, "" for none
    unsigned group;               // of the user's folder
    mode_t mode;                  // set after its entries
    std::string entries;
    bool immutable;
    const char* modeAfter;
    std::string entriesAfter;  // the named users' and groups' and the owning group's, "" for no ACL
    bool mayFill;
  } cases[] = {
      {"open to all", nobody, 0755, "", 0, 0777, "", false, "0755", "", true},
      {"more private", nobody, 0755, "", 0, 0700, "", false, "0700", "", true},
      {"read by its group, which the mirrored folder's keeps out", nobody, 0750, "", someone, 0750, "", false,
       "0700", "", true},
      {"open to write, the mirrored folder sticky", nobody, 01777, "", 0, 0777, "", false, "1777", "", true},
      {"the same entries with an empty mask", nobody, 0777, named + "---", 0, 0707, named + "---", false, "0700",
       named + "--- g::r-x", true},
      {"a named user and its group given more", nobody, 0750, named + "r-x", 0, 0770, named + "rwx", false, "0770",
       named + "r-x g::---", true},
      {"immutable, giving more", nobody, 0755, "", 0, 0777, "", true, "0777", "", false},
      {"immutable, giving nobody more", nobody, 0755, "", 0, 0755, "", true, "0755", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::TempDir dir;
    const fs::path mirrored = dir.path() / "mirrored", folder = dir.path() / "folder";
    fs::create_directories(mirrored);
    fs::create_directories(folder);
    if (::chown(mirrored.c_str(), nobody, c.mirroredGroup) != 0 || ::chmod(mirrored.c_str(), c.mirroredMode) != 0 ||
        ::chown(folder.c_str(), ::geteuid(), c.group) != 0 ||
        (!c.mirroredEntries.empty() && !AclSet("-m " + c.mirroredEntries, mirrored)) ||
        (!c.entries.empty() && !AclSet("-m " + c.entries, folder)) || ::chmod(folder.c_str(), c.mode) != 0)
      GTEST_SKIP() << "the process may not give files away, or ACLs cannot be set here";
    if (c.immutable && !qzu_test::SetFixingFlag(folder, FS_IMMUTABLE_FL, true))
      GTEST_SKIP() << "folders cannot be made immutable here";
    const OpenedFolder held = OpenFolder(folder.string());
    struct stat status{};
    const bool seen = held.Status(status);
    const bool mayFill = seen && MayFillAsMirror(held, status, mirrored.string());
    if (c.immutable) qzu_test::SetFixingFlag(folder, FS_IMMUTABLE_FL, false);
    ASSERT_TRUE(seen);
    EXPECT_EQ(mayFill, c.mayFill);
    struct stat after{};
    ASSERT_EQ(::stat(folder.c_str(), &after), 0);
    EXPECT_EQ(qzu_test::OctalBits(after.st_mode & 07777), c.modeAfter);
    EXPECT_EQ(EntriesText(AccessListAt(folder.string())), c.entriesAfter);
  }
}

}  // namespace
