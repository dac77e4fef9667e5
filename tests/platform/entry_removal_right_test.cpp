// The right to take an entry out of a folder and the attributes that keep it
// there from everyone: an immutable or append-only entry, or a folder that
// holds it so, gives up no name, root's included; and the attribute is told
// of a folder the user may not read.
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/entry_removal_right.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

struct stat StatusOf(const fs::path& p) {
  struct stat status {};
  EXPECT_EQ(::lstat(p.c_str(), &status), 0) << p;
  return status;
}

// What the program judges of the entry `e` of folder `f`, and what the
// kernel then does with a rename of it: "attribute may/may-not renamed/refused".
std::string JudgedAndDone(const fs::path& f, const fs::path& e) {
  const struct stat folder = StatusOf(f);
  const struct stat entry = StatusOf(e);
  const FixingAttribute attribute = FixingAttributeOf(e.string(), entry);
  std::string said = attribute == FixingAttribute::kImmutable    ? "immutable "
                     : attribute == FixingAttribute::kAppendOnly ? "append-only "
                                                                 : "none ";
  said += MayTakeEntryAway(f.string(), folder, e.string(), entry) ? "may " : "may-not ";
  said += MayTakeEntryAwayOnceUnfixed(f.string(), folder, entry) ? "unfixed-may " : "unfixed-may-not ";
  const fs::path moved = f / "moved";
  if (::rename(e.c_str(), moved.c_str()) == 0) {
    ::rename(moved.c_str(), e.c_str());
    return said + "renamed";
  }
  return said + "refused";
}

TEST(EntryRemovalRight, AFixingAttributeOfTheEntryOrOfItsFolderKeepsItsNameFromEveryone) {
  {
    qzu_test::TempDir probe;
    if (!qzu_test::SetFixingFlag(probe.path(), FS_APPEND_FL, true))
      GTEST_SKIP() << "folders cannot be made append-only here";
    qzu_test::SetFixingFlag(probe.path(), FS_APPEND_FL, false);
  }
  struct Case {
    const char* name;
    int entryFlag;
    int folderFlag;
    const char* expected;  // as root, who may do anything else
  };
  const Case cases[] = {
      {"nothing set", 0, 0, "none may unfixed-may renamed"},
      {"immutable entry", FS_IMMUTABLE_FL, 0, "immutable may-not unfixed-may refused"},
      {"append-only entry", FS_APPEND_FL, 0, "append-only may-not unfixed-may refused"},
      {"append-only folder", 0, FS_APPEND_FL, "none may-not unfixed-may refused"},
      {"immutable folder", 0, FS_IMMUTABLE_FL, "none may-not unfixed-may-not refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::TempDir dir;
    const fs::path f = dir.path() / "f";
    const fs::path e = f / "e";
    fs::create_directories(e);
    if (c.entryFlag) {
      ASSERT_TRUE(qzu_test::SetFixingFlag(e, c.entryFlag, true));
    }
    if (c.folderFlag) {
      ASSERT_TRUE(qzu_test::SetFixingFlag(f, c.folderFlag, true));
    }
    EXPECT_EQ(JudgedAndDone(f, e), c.expected);
    qzu_test::LiftFixingFlagsBelow(dir.path());
  }
}

// Another user's folder that the user may not even read still tells its
// attribute, so that the stop can name it.
TEST(EntryRemovalRight, TheAttributeOfAFolderTheUserMayNotReadIsTold) {
  qzu_test::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const fs::path closed = dir.path() / "closed";
  fs::create_directory(closed);
  ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
  if (!qzu_test::SetFixingFlag(closed, FS_APPEND_FL, true)) GTEST_SKIP() << "folders cannot be made append-only here";
  const std::optional<std::string> told = qzu_test::RunAsUser(qzu_test::kNobody, [&] {
    if (FixingAttributeOf(closed.string(), StatusOf(closed)) == FixingAttribute::kAppendOnly) return std::string();
    return std::string("no attribute told");
  });
  qzu_test::LiftFixingFlagsBelow(dir.path());
  if (!told) GTEST_SKIP() << "the process may not become another user";
  EXPECT_EQ(*told, "");
}

}  // namespace
