// The file system operations of the folder browser: existence, making a
// folder with its parents, and renaming that never replaces a target, by the
// atomic flag and by the look-first fallback alike; which links are followed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/file_system_ops.h"
#include "platform/whole_file_read.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

CWString P(const fs::path& p) { return CWString::FromSystemPath(p.string()); }

class FileSystemOps : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.path() / "folder" / "inner");
    qzu_test::WriteFileText(dir.path() / "file.txt", "x");
    fs::create_directory_symlink(dir.path() / "folder", dir.path() / "link");
    fs::create_symlink(dir.path() / "gone", dir.path() / "dangling");
  }
  qzu_test::TempDir dir;
};

TEST_F(FileSystemOps, ExistenceAndFolders) {
  const struct {
    const char* name;
    bool exists, folder;
  } cases[] = {{"folder", true, true},
               {"file.txt", true, false},
               {"link", true, true},
               {"dangling", false, false},
               {"missing", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(PathExists(P(dir.path() / c.name)), c.exists) << c.name;
    EXPECT_EQ(IsExistingFolder(P(dir.path() / c.name)), c.folder) << c.name;
  }
  EXPECT_FALSE(PathExists(CWString()));
  EXPECT_FALSE(IsExistingFolder(CWString()));
}

TEST_F(FileSystemOps, CreateFolderWithParents) {
  EXPECT_TRUE(CreateFolderWithParents(P(dir.path() / "a" / "新" / "c")));
  EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "新" / "c"));
  EXPECT_TRUE(CreateFolderWithParents(P(dir.path() / "folder")));  // already there
  EXPECT_TRUE(CreateFolderWithParents(P(dir.path() / "link")));
  EXPECT_FALSE(CreateFolderWithParents(P(dir.path() / "file.txt")));
  EXPECT_FALSE(CreateFolderWithParents(P(dir.path() / "file.txt" / "below")));
  EXPECT_FALSE(CreateFolderWithParents(CWString()));
}

using RenameFunction = bool (*)(const CWString&, const CWString&, int*);

TEST_F(FileSystemOps, RenameNeverReplacesTheTarget) {
  const struct {
    const char* name;
    RenameFunction rename;
  } ways[] = {{"atomic", &RenameWithoutReplacing}, {"look first", &RenameWithoutReplacingByCheck}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const fs::path a = dir.path() / "a", b = dir.path() / "b", empty = dir.path() / "empty";
    fs::create_directories(a / "kept");
    fs::create_directory(empty);
    int error = 0;
    // An empty folder at the target would be replaced by a plain rename().
    EXPECT_FALSE(way.rename(P(a), P(empty), &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_TRUE(fs::exists(a / "kept"));
    EXPECT_TRUE(fs::is_empty(empty));
    EXPECT_FALSE(way.rename(P(a), P(dir.path() / "file.txt"), &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(qzu_test::ReadFileText(dir.path() / "file.txt"), "x");
    EXPECT_FALSE(way.rename(P(a), P(dir.path() / "dangling"), &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_TRUE(way.rename(P(a), P(b), &error));
    EXPECT_TRUE(fs::exists(b / "kept"));
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(way.rename(P(a), P(dir.path() / "c"), &error));
    EXPECT_EQ(error, ENOENT);
    fs::remove_all(b);
    fs::remove_all(empty);
  }
}

// The one rule of taking a name, by each of its ways: the flagged rename, a
// second name (the file system without the flag), a look first (without the
// flag or hard links, as exFAT through FUSE). A file or a folder moves to a
// free name and leaves its old one; a taken name, a dangling link included,
// stays as it was, and so does the entry that was to move.
TEST(RenameAtWithoutReplacing, EveryWayMovesToAFreeNameOnlyAndLeavesOneName) {
  const struct {
    const char* name;
    bool flag, links;
  } ways[] = {{"flagged rename", true, true}, {"second name", false, true}, {"look first", false, false}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    SetRenameWithoutReplacingForTests(way.flag);
    SetHardLinksForTests(way.links);
    qzu_test::TempDir dir;
    const fs::path d = dir.path();
    qzu_test::WriteFileText(d / "file.txt", "file");
    fs::create_directories(d / "folder" / "inner");
    qzu_test::WriteFileText(d / "taken.txt", "taken");
    fs::create_symlink(d / "gone", d / "dangling");
    fs::create_directory(d / "to");
    const int to = ::open((d / "to").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(to, 0);
    for (const char* entry : {"file.txt", "folder"}) {
      for (const char* taken : {"../taken.txt", "../dangling"}) {
        int error = 0;
        EXPECT_FALSE(RenameAtWithoutReplacing(AT_FDCWD, (d / entry).c_str(), to, taken, &error)) << entry << taken;
        EXPECT_EQ(error, EEXIST) << entry << taken;
      }
      int error = 0;
      EXPECT_TRUE(RenameAtWithoutReplacing(AT_FDCWD, (d / entry).c_str(), to, entry, &error)) << entry;
      EXPECT_FALSE(fs::exists(fs::symlink_status(d / entry))) << entry << " kept its old name";
    }
    ::close(to);
    EXPECT_EQ(qzu_test::ReadFileText(d / "to" / "file.txt"), "file");
    EXPECT_EQ(fs::hard_link_count(d / "to" / "file.txt"), 1u);
    EXPECT_TRUE(fs::is_directory(d / "to" / "folder" / "inner"));
    EXPECT_EQ(qzu_test::ReadFileText(d / "taken.txt"), "taken");
    EXPECT_TRUE(fs::is_symlink(d / "dangling"));
  }
  SetRenameWithoutReplacingForTests(true);
  SetHardLinksForTests(true);
}

// Hard links switched off act as a file system without them: every link of
// ours fails as such a file system fails it, and the rule says so of that
// error. A name said to be taken, though nothing stands there, fails both
// ways with EEXIST and touches nothing.
TEST(RenameAtWithoutReplacing, StandInsAnswerAsTheFileSystemsTheyPlay) {
  qzu_test::TempDir dir;
  const fs::path d = dir.path();
  qzu_test::WriteFileText(d / "a.txt", "a");
  SetHardLinksForTests(false);
  errno = 0;
  EXPECT_NE(LinkAt(AT_FDCWD, (d / "a.txt").c_str(), AT_FDCWD, (d / "b.txt").c_str(), 0), 0);
  EXPECT_TRUE(NoSecondNameError(errno)) << errno;
  SetHardLinksForTests(true);
  EXPECT_FALSE(fs::exists(d / "b.txt"));

  const int at = ::open(d.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(at, 0);
  int asked = 0;
  SetNameRefusedForTests([&asked](int, const char* name) { return ++asked, std::string(name) == "b.txt"; });
  for (const bool flag : {true, false}) {
    SetRenameWithoutReplacingForTests(flag);
    int error = 0;
    EXPECT_FALSE(RenameAtWithoutReplacing(at, "a.txt", at, "b.txt", &error));
    EXPECT_EQ(error, EEXIST);
  }
  errno = 0;
  EXPECT_NE(LinkAt(at, "a.txt", at, "b.txt", 0), 0);
  EXPECT_EQ(errno, EEXIST);
  SetNameRefusedForTests(nullptr);
  SetRenameWithoutReplacingForTests(true);
  ::close(at);
  EXPECT_GE(asked, 3);
  EXPECT_EQ(qzu_test::ReadFileText(d / "a.txt"), "a");
  EXPECT_FALSE(fs::exists(d / "b.txt"));
}

// A second name made whose first name may not go (another user's file in a
// shared folder that keeps each user's entries, as /tmp does): the second
// name goes again, so that the file stays where it was under its one name,
// as after a failed rename, and no second name of it is left where it would
// pass for a backup moved there while its owner goes on writing into it. Run
// as a user who is not root, whom the folder's sticky bit holds.
TEST(RenameAtWithoutReplacing, ASecondNameWhoseFirstMayNotGoIsTakenAway) {
  qzu_test::TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const fs::path shared = dir.path() / "shared", mine = dir.path() / "mine";
  qzu_test::MakeSharedFolder(shared);
  qzu_test::WriteFileText(shared / "theirs.txt", "theirs");
  ::chmod((shared / "theirs.txt").c_str(), 0666);
  fs::create_directory(mine);
  if (!qzu_test::GiveToNobody(shared / "theirs.txt") || ::chown(mine.c_str(), qzu_test::kSomeoneElse, 0) != 0)
    GTEST_SKIP() << "the process may not give files away";
  SetRenameWithoutReplacingForTests(false);
  const std::optional<std::string> said = qzu_test::RunAsUser(qzu_test::kSomeoneElse, [&] {
    std::string wrong;
    int error = 0;
    if (RenameAtWithoutReplacing(AT_FDCWD, (shared / "theirs.txt").c_str(), AT_FDCWD, (mine / "kept.txt").c_str(),
                                 &error))
      wrong += "said moved; ";
    else if (error != EPERM)
      wrong += "error " + std::to_string(error) + " where the first name may not go (EPERM); ";
    if (fs::exists(fs::symlink_status(mine / "kept.txt"))) wrong += "a second name of the file stayed; ";
    return wrong;
  });
  SetRenameWithoutReplacingForTests(true);
  if (!said) GTEST_SKIP() << "the process may not become another user";
  EXPECT_EQ(*said, "");
  EXPECT_EQ(qzu_test::ReadFileText(shared / "theirs.txt"), "theirs");
  EXPECT_EQ(fs::hard_link_count(shared / "theirs.txt"), 1u);
}

}  // namespace

namespace {

constexpr uid_t kOtherUser = 12345;

// Gives `p` itself (a link is not followed) to another user; false where the
// process may not.
bool GiveToOtherUser(const fs::path& p) { return ::lchown(p.c_str(), kOtherUser, kOtherUser) == 0; }

// A link is followed only when it belongs to the running user (or to root);
// a link on the way that belongs to anyone else stops the walk there, even
// in a folder of that user's own, and the reader of whole files refuses it.
TEST(ForeignLinks, AreNeitherFollowedNorReadThrough) {
  qzu_test::TempDir dir;
  const fs::path outside = dir.path() / "outside" / "secret.txt";
  qzu_test::WriteFileText(outside, "secret");
  const fs::path shared = dir.path() / "shared";
  const fs::path othersFolder = dir.path() / "others";
  fs::create_directories(shared);
  fs::create_directories(othersFolder);
  if (!GiveToOtherUser(othersFolder)) GTEST_SKIP() << "the process may not give files to another user";
  struct Case {
    const char* name;
    fs::path link;
    std::function<void(const fs::path&)> make;
    LinkedEntry expected;
  };
  const Case cases[] = {
      {"own, absolute", shared / "own", [&](const fs::path& p) { fs::create_symlink(outside, p); },
       LinkedEntry::Found},
      {"own, relative", shared / "relative", [&](const fs::path& p) { fs::create_symlink("../outside/secret.txt", p); },
       LinkedEntry::Found},
      {"another user's", shared / "foreign",
       [&](const fs::path& p) {
         fs::create_symlink(outside, p);
         GiveToOtherUser(p);
       },
       LinkedEntry::ForeignLink},
      {"own, to another user's", shared / "chain", [&](const fs::path& p) { fs::create_symlink(shared / "foreign", p); },
       LinkedEntry::ForeignLink},
      {"the folder owner's", othersFolder / "owners",
       [&](const fs::path& p) {
         fs::create_symlink(outside, p);
         GiveToOtherUser(p);
       },
       LinkedEntry::ForeignLink},
      {"own, dangling", shared / "dangling", [&](const fs::path& p) { fs::create_symlink(shared / "gone", p); },
       LinkedEntry::None},
  };
  for (const Case& c : cases) c.make(c.link);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.link.string();
    struct stat st{};
    ASSERT_EQ(FollowOwnLinks(path, st), c.expected);
    CQzuMem read;
    const bool readOk = ReadWholeFile(P(c.link), read);
    EXPECT_EQ(readOk, c.expected == LinkedEntry::Found);
    if (c.expected == LinkedEntry::Found) {
      EXPECT_EQ(fs::path(path).lexically_normal(), outside.lexically_normal());
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.GetData()), read.GetSize()), "secret");
    } else if (c.expected == LinkedEntry::ForeignLink) {
      // The link that stopped the walk.
      EXPECT_EQ(path, (c.link == othersFolder / "owners" ? c.link : shared / "foreign").string());
      EXPECT_TRUE(S_ISLNK(st.st_mode));
      EXPECT_EQ(OpenFollowingOwnLinks(c.link.string(), O_RDONLY), -1);
      EXPECT_EQ(errno, EACCES);
    }
  }
  // A file that is no link is opened as it is.
  const int fd = OpenFollowingOwnLinks(outside.string(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  if (fd >= 0) ::close(fd);
}

}  // namespace
