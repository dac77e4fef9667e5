// Reaching a path's folders one name at a time: links on the way are followed
// only by the rule for links others planted, whatever folder of the path they
// stand for, and a pinned folder stays the folder its path names however the
// path is changed meanwhile.
#include "platform/folder_chain.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system_ops.h"
#include "platform/whole_file_read.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

CWString WidePath(const fs::path& p) { return CWString::FromSystemPath(p.string()); }

std::string Read(const fs::path& p) {
  CQzuMem bytes;
  if (!ReadWholeFile(WidePath(p), bytes)) return "(unread)";
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

// A shared folder T as /tmp is, a private folder outside it, and links in T
// to the private folder: the user's own, another user's, the user's own to
// another user's, and, in a folder of that other user, that user's own.
// Only the user's own are followed.
class LinksOnTheWay : public ::testing::Test {
 protected:
  void SetUp() override {
    qzu_test::WriteFileText(secret / "s.txt", "secret");
    qzu_test::MakeSharedFolder(shared);
    fs::create_directories(others);
    fs::create_directory_symlink(secret, shared / "own");
    fs::create_directory_symlink("../private", shared / "relative");
    if (!qzu_test::GiveToNobody(others) || !qzu_test::PlantLink(secret, shared / "planted"))
      GTEST_SKIP() << "the process may not give files to another user";
    fs::create_directory_symlink(shared / "planted", shared / "chain");
    ASSERT_TRUE(qzu_test::PlantLink(secret, others / "owners"));
  }
  qzu_test::TempDir dir;
  const fs::path secret = dir.path() / "private";
  const fs::path shared = dir.path() / "T";
  const fs::path others = dir.path() / "others";
};

TEST_F(LinksOnTheWay, AreFollowedOnlyWhereTheRuleAllows) {
  const struct {
    const char* name;
    fs::path folder;
    bool followed;
  } cases[] = {
      {"own", shared / "own", true},
      {"own, relative", shared / "relative", true},
      {"the folder owner's", others / "owners", false},
      {"another user's", shared / "planted", false},
      {"own, to another user's", shared / "chain", false},
      {"another user's, deeper", shared / "own" / ".." / "T" / "planted", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder itself, a file in it, and a folder to be made in it.
    errno = 0;
    EXPECT_EQ(OpenFolder(c.folder.string()).IsOpen(), c.followed);
    if (!c.followed) {
      EXPECT_EQ(errno, EACCES);
    }
    EXPECT_EQ(Read(c.folder / "s.txt"), c.followed ? "secret" : "(unread)");
    const int fd = OpenFollowingOwnLinks((c.folder / "s.txt").string(), O_RDONLY);
    EXPECT_EQ(fd >= 0, c.followed);
    if (fd >= 0) ::close(fd);
    std::string path = (c.folder / "s.txt").string();
    struct stat st{};
    EXPECT_EQ(FollowOwnLinks(path, st), c.followed ? LinkedEntry::Found : LinkedEntry::ForeignFolderLink);
    bool made = false;
    EXPECT_EQ(OpenFolder((c.folder / "new").string(), kFolderMadeWhenMissing, &made).IsOpen(), c.followed);
    EXPECT_EQ(made, c.followed);
    EXPECT_EQ(fs::exists(secret / "new"), c.followed);
    fs::remove(secret / "new");
  }
  // A link at the last name that leads through another user's link.
  fs::create_symlink(shared / "planted" / "s.txt", shared / "to-file");
  EXPECT_EQ(Read(shared / "to-file"), "(unread)");
  fs::create_symlink(shared / "own" / "s.txt", shared / "own-file");
  EXPECT_EQ(Read(shared / "own-file"), "secret");
}

// Seen by a user who is not root: root's links and the user's own are
// followed, another user's never, not even in a folder of that user's own.
TEST(LinksSeenByAnotherUser, RootsAndTheirOwnAreFollowed) {
  qzu_test::TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const fs::path secret = dir.path() / "private";
  const fs::path shared = dir.path() / "T";
  const fs::path others = dir.path() / "others";
  qzu_test::WriteFileText(secret / "s.txt", "secret");
  qzu_test::MakeSharedFolder(shared);
  fs::create_directories(others);
  fs::create_directory_symlink(secret, shared / "roots");
  fs::create_directory_symlink(secret, shared / "mine");
  fs::create_directory_symlink(secret, shared / "planted");
  fs::create_directory_symlink(secret, others / "owners");
  const auto give = [](const fs::path& p, unsigned uid) { return ::lchown(p.c_str(), uid, uid) == 0; };
  if (!give(shared / "mine", qzu_test::kNobody) || !give(shared / "planted", qzu_test::kSomeoneElse) ||
      !give(others, qzu_test::kSomeoneElse) || !give(others / "owners", qzu_test::kSomeoneElse))
    GTEST_SKIP() << "the process may not give files to another user";
  const std::optional<std::string> said = qzu_test::RunAsUser(qzu_test::kNobody, [&] {
    std::string wrong;
    const struct {
      const char* name;
      fs::path folder;
      bool followed;
    } cases[] = {
        {"root's", shared / "roots", true},
        {"own", shared / "mine", true},
        {"another user's", shared / "planted", false},
        {"another user's in a folder of theirs", others / "owners", false},
    };
    for (const auto& c : cases) {
      if (OpenFolder(c.folder.string()).IsOpen() != c.followed) wrong += std::string(c.name) + ": opened wrongly; ";
      if ((Read(c.folder / "s.txt") == "secret") != c.followed) wrong += std::string(c.name) + ": read wrongly; ";
    }
    return wrong;
  });
  if (!said) GTEST_SKIP() << "the process may not become another user";
  EXPECT_EQ(*said, "");
}

// Folders that are to receive files, reached below a folder given: each
// that was there must be the user's own, or one the caller's rule takes
// (asked with the folder held and its path below the top), whether it is the
// last or lies on the way; none is reached through a link, the user's own
// included. Nothing is made in a folder refused, nor where a link leads, and
// a folder made on the way is not asked about.
TEST(OpenOwnedFolderBelow, TakesTheUsersFoldersAndThoseTheRuleTakesAndNoLink) {
  qzu_test::TempDir dir;
  const fs::path shared = dir.path() / "T";
  const fs::path theirTree = dir.path() / "N";
  const fs::path elsewhere = dir.path() / "elsewhere";
  qzu_test::MakeSharedFolder(shared);
  fs::create_directories(shared / "mine" / "theirs");
  fs::create_directories(shared / "theirs");
  fs::create_directories(theirTree / "sub" / "mine");
  fs::create_directories(elsewhere / "own");
  fs::create_directories(elsewhere / "nobodys");
  fs::create_directory_symlink(elsewhere / "own", shared / "linked");
  fs::create_directory_symlink(elsewhere / "gone", shared / "dangling");
  fs::create_directory_symlink(elsewhere / "nobodys", shared / "linked-to-theirs");
  for (const fs::path& p : {shared / "mine" / "theirs", shared / "theirs", theirTree, theirTree / "sub",
                            elsewhere / "nobodys"})
    if (!qzu_test::GiveToNobody(p)) GTEST_SKIP() << "the process may not give files to another user";
  // A rule that takes the user's own folders and nobody's folder "sub", and
  // notes what it was asked.
  std::vector<std::string> asked;
  const MayReceiveFiles takesSub = [&asked](const OpenedFolder& folder, const struct stat& status,
                                            const std::string& relative) {
    struct stat held{};
    asked.push_back(relative + (folder.Status(held) && held.st_ino == status.st_ino ? "" : " (not the folder)"));
    return status.st_uid == ::geteuid() || (status.st_uid == qzu_test::kNobody && relative == "sub");
  };
  const struct {
    const char* name;
    fs::path top;
    std::string relative;
    bool rule;
    int missing;
    bool opened, made;
    int error;
    std::vector<std::string> asked;
  } cases[] = {
      {"own", shared, "mine", false, kFolderMustExist, true, false, 0, {}},
      {"own, made", shared, "mine/new/newer", false, kFolderMadeWhenMissing, true, true, 0, {}},
      {"missing", shared, "mine/gone", false, kFolderMustExist, false, false, ENOENT, {}},
      {"another user's", shared, "theirs", false, kFolderMustExist, false, false, EPERM, {}},
      {"in another user's", shared, "theirs/new", false, kFolderMadeWhenMissing, false, false, EPERM, {}},
      {"another user's in an own", shared, "mine/theirs/new", false, kFolderMadeWhenMissing, false, false, EPERM, {}},
      {"another user's, no rule", theirTree, "sub", false, kFolderMustExist, false, false, EPERM, {}},
      {"another user's the rule takes", theirTree, "sub", true, kFolderMustExist, true, false, 0, {"sub"}},
      {"own in one the rule takes", theirTree, "sub/mine", true, kFolderMustExist, true, false, 0, {"sub", "sub/mine"}},
      {"one the rule refuses", shared, "theirs/new", true, kFolderMadeWhenMissing, false, false, EPERM, {"theirs"}},
      {"made in one the rule takes", shared, "mine/new2/newer", true, kFolderMadeWhenMissing, true, true, 0, {"mine"}},
      {"through an own link", shared, "linked/new", true, kFolderMadeWhenMissing, false, false, ELOOP, {}},
      {"an own link itself", shared, "linked", false, kFolderMustExist, false, false, ELOOP, {}},
      {"an own dangling link", shared, "dangling/new", false, kFolderMadeWhenMissing, false, false, ELOOP, {}},
      {"through an own link to another user's", shared, "linked-to-theirs", true, kFolderMustExist, false, false,
       ELOOP, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool there = fs::exists(fs::symlink_status(c.top / c.relative));
    bool made = !c.made;
    asked.clear();
    errno = 0;
    const OpenedFolder folder = OpenOwnedFolderBelow(OpenFolder(c.top.string()), c.relative,
                                                     c.rule ? takesSub : MayReceiveFiles(), c.missing, &made);
    EXPECT_EQ(folder.IsOpen(), c.opened);
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(asked, c.asked);
    if (!c.opened) {
      EXPECT_EQ(errno, c.error);
      EXPECT_EQ(fs::exists(fs::symlink_status(c.top / c.relative)), there);
      continue;
    }
    struct stat held{}, named{};
    ASSERT_TRUE(folder.Status(held));
    ASSERT_EQ(::stat((c.top / c.relative).c_str(), &named), 0);
    EXPECT_EQ(held.st_ino, named.st_ino);
  }
  // Where a link leads, nothing was made.
  EXPECT_TRUE(fs::is_empty(elsewhere / "own"));
  EXPECT_FALSE(fs::exists(elsewhere / "gone"));
}

// The folders made below the top are asked for the modes the caller gives
// by their paths below it; the system takes the umask away, and the folders
// that were there keep theirs.
TEST(OpenOwnedFolderBelow, MakesEachFolderWithTheModeGivenForItsPath) {
  qzu_test::TempDir dir;
  fs::create_directories(dir.path() / "a");
  ::chmod((dir.path() / "a").c_str(), 0711);
  std::vector<std::string> asked;
  OpenedFolder folder;
  {
    qzu_test::ScopedUmask mask(022);
    folder = OpenOwnedFolderBelow(OpenFolder(dir.path().string()), "a/b/c", nullptr, kFolderMadeWhenMissing, nullptr,
                                  [&asked](const std::string& relative) -> mode_t {
                                    asked.push_back(relative);
                                    return relative == "a/b" ? 0777 : 0750;
                                  });
  }
  ASSERT_TRUE(folder.IsOpen());
  EXPECT_EQ(asked, (std::vector<std::string>{"a/b", "a/b/c"}));
  const auto mode = [&](const char* relative) {
    struct stat st {};
    return ::stat((dir.path() / relative).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  };
  EXPECT_EQ(mode("a"), 0711u);
  EXPECT_EQ(mode("a/b"), 0755u);
  EXPECT_EQ(mode("a/b/c"), 0750u);
}

// A pinned folder is reached by its pin, not by the names of its path: once
// listed, it stays the folder read from, even when it is renamed and a link
// (the user's own, even) takes its name. A sub-folder is never entered
// through a link.
TEST(PinnedFolder, StaysTheFolderItsPathNamedWhenPinned) {
  qzu_test::TempDir dir;
  const fs::path tree = dir.path() / "tree";
  qzu_test::WriteFileText(tree / "d" / "s.txt", "listed");
  qzu_test::WriteFileText(dir.path() / "private" / "s.txt", "secret");
  {
    PinnedFolder pin;
    pin.Pin((tree / "d").string() + "/", OpenFolder((tree / "d").string()));
    ASSERT_TRUE(pin.IsPinned());
    EXPECT_EQ(pin.Path(), (tree / "d").string());
    fs::rename(tree / "d", tree / "moved");
    fs::create_directory_symlink(dir.path() / "private", tree / "d");
    EXPECT_EQ(Read(tree / "d" / "s.txt"), "listed");
    struct stat st{};
    EXPECT_TRUE(StatEntry((tree / "d" / "s.txt").string(), st));
    const OpenedFolder parent = OpenFolder(tree.string());
    errno = 0;
    EXPECT_FALSE(OpenSubFolder(parent, "d").IsOpen());
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_TRUE(OpenSubFolder(parent, "moved").IsOpen());
  }
  // Unpinned, the path is followed again, through the user's own link.
  EXPECT_EQ(Read(tree / "d" / "s.txt"), "secret");
}

// A pin lends its folder only to the paths below it: a folder whose name
// merely begins with the pinned one's is reached by its own name, for
// reading and for writing.
TEST(PinnedFolder, LendsItsFolderOnlyToPathsBelowIt) {
  qzu_test::TempDir dir;
  qzu_test::WriteFileText(dir.path() / "a" / "b" / "f.txt", "in a/b");
  qzu_test::WriteFileText(dir.path() / "ab" / "f.txt", "in ab");
  PinnedFolder pin;
  pin.Pin((dir.path() / "a").string(), OpenFolder((dir.path() / "a").string()));
  ASSERT_TRUE(pin.IsPinned());
  EXPECT_EQ(Read(dir.path() / "ab" / "f.txt"), "in ab");
  EXPECT_EQ(Read(dir.path() / "a" / "b" / "f.txt"), "in a/b");
  ASSERT_TRUE(OpenFolder((dir.path() / "ab" / "new").string(), kFolderMadeWhenMissing).IsOpen());
  EXPECT_TRUE(fs::is_directory(dir.path() / "ab" / "new"));
  EXPECT_FALSE(fs::exists(dir.path() / "a" / "b" / "new"));
}

// The folder of a name right under the root is the root, not the current
// folder.
TEST(OpenFolderOf, ANameUnderTheRootLiesInTheRoot) {
  qzu_test::TempDir dir;
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  std::string name;
  const OpenedFolder folder = OpenFolderOf("/etc", name);
  fs::current_path(before);
  EXPECT_EQ(name, "etc");
  struct stat held{}, root{};
  ASSERT_TRUE(folder.Status(held));
  ASSERT_EQ(::stat("/", &root), 0);
  EXPECT_EQ(held.st_ino, root.st_ino);
  EXPECT_EQ(held.st_dev, root.st_dev);
}

}  // namespace
