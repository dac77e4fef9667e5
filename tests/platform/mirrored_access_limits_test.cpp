// Where a model's ACL cannot go with what is made after it (the new entry's
// file system keeps no ACLs, or the ACL could not be read), the new entry
// gets what every entry of the model gives and no more; and a folder of a
// batch's trees that is there already holds the model's ACL entries for the
// model's own group only. ACLs are made with setfacl as a user makes them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/mirrored_access.h"
#include "ramfs_mount.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs setfacl with `arguments` on `p`; false where ACLs cannot be set here.
bool SetAclWith(const std::string& arguments, const fs::path& p) {
  return std::system(("setfacl " + arguments + " '" + p.string() + "' 2>/dev/null").c_str()) == 0;
}

const std::string kNamedEntry = "u:" + std::to_string(qzu_test::kSomeoneElse) + ":";

// A 0664 model whose ACL keeps a named user out: a file made after it where
// its ACL cannot go gives its group and everyone else nothing, as that user
// gets nothing, never the model's own group and others' bits.
TEST(MirroredAccessLimits, WhereTheModelsAclCannotGoTheEntryGetsWhatEveryEntryGives) {
  qzu_test::TempDir dir;
  const fs::path model = dir.path() / "model";
  qzu_test::WriteFileText(model, "");
  ASSERT_EQ(::chmod(model.c_str(), 0664), 0);
  if (!SetAclWith("-m " + kNamedEntry + "---", model))
    GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
  struct stat modelStatus {};
  ASSERT_EQ(::stat(model.c_str(), &modelStatus), 0);
  const AccessList acl = AccessListAt(model.string());
  ASSERT_TRUE(acl && !acl->empty());
  qzu_test::RamfsMount noAcls(dir.path() / "ramfs");
  if (!noAcls.Mounted()) GTEST_SKIP() << noAcls.Skip();
  const struct {
    const char* name;
    fs::path made;
    AccessList acl;
  } cases[] = {
      {"made on a file system that keeps no ACLs", noAcls.Point() / "made", acl},
      {"the model's ACL could not be read", dir.path() / "made", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made as the writer makes it: no more open than it may end up.
    const int fd = ::open(c.made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const bool given = GiveAccessOf(fd, modelStatus, 0664, c.acl, kTakeModelsOwner);
    struct stat after {};
    ASSERT_EQ(::fstat(fd, &after), 0);
    ::close(fd);
    EXPECT_TRUE(given);
    EXPECT_EQ(qzu_test::OctalBits(after.st_mode), "0600");
  }
}

// A folder of another user in a batch's trees with the very ACL entries of
// the folder it mirrors, none more open, but in another group: the owning
// group's entry speaks for other users there, so it receives nothing. In the
// mirrored folder's group it does.
TEST(MirroredAccessLimits, AFolderWithTheSameAclEntriesTakesFilesOnlyInTheMirroredFoldersGroup) {
  const struct {
    const char* name;
    unsigned group;
    bool mayFill;
  } cases[] = {
      {"the mirrored folder's group", qzu_test::kNobody, true},
      {"another group", qzu_test::kSomeoneElse, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::TempDir dir;
    const fs::path mirrored = dir.path() / "mirrored", folder = dir.path() / "folder";
    fs::create_directories(mirrored);
    fs::create_directories(folder);
    if (::chown(mirrored.c_str(), qzu_test::kNobody, qzu_test::kNobody) != 0 ||
        ::chown(folder.c_str(), qzu_test::kNobody, c.group) != 0)
      GTEST_SKIP() << "the process may not give files away";
    ASSERT_EQ(::chmod(mirrored.c_str(), 0750), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0750), 0);
    if (!SetAclWith("-m " + kNamedEntry + "r-x", mirrored) || !SetAclWith("-m " + kNamedEntry + "r-x", folder))
      GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
    const OpenedFolder held = OpenFolder(folder.string());
    struct stat status {};
    ASSERT_TRUE(held.Status(status));
    EXPECT_EQ(MayFillAsMirror(held, status, mirrored.string()), c.mayFill);
  }
}

}  // namespace
