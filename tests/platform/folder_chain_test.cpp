// Reaching a path's folders one name at a time: links on the way are followed
// only by the rule for links others planted, whatever folder of the path they
// stand for, and a pinned folder stays the folder its path names however the
// path is changed meanwhile.
#include "platform/folder_chain.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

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
      {"the folder owner's", others / "owners", true},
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

}  // namespace
