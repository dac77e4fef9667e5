// What a batch writes gives nobody more than its source, at the edges of the
// rule: a source ACL longer than a first read takes, a source ACL whose
// group the result cannot keep, a sticky folder with an ACL, a file system
// that keeps no ACLs; and an earlier file at the backup's name is the
// backup only where it is the source owner's. Each user tries the trees in a
// child process of their own (see team_trees.h).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ramfs_mount.h"
#include "team_trees.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using qzu_team::AttemptsMade;
using qzu_team::GiveTo;
using qzu_team::kConverter;
using qzu_team::kMember;
using qzu_team::kNamed;
using qzu_team::kSecret;
using qzu_team::kTeam;
using qzu_team::ModeText;
using qzu_team::SetFacl;
using qzu_team::Try;

// A batch root W, open to everyone to pass through, in a temporary folder.
struct LimitsRoot {
  qzu_test::TempDir dir;
  const fs::path w = dir.path() / "W";
  LimitsRoot() { ::chmod(dir.path().c_str(), 0755); }
  fs::path At(const char* relative) const { return w / fs::u8path(relative); }
};

// An ACL of more entries than the first read of it takes (256 bytes hold 31
// of them) still keeps out of the result the user it keeps out.
TEST(AccessLimits, AnAclOfManyEntriesKeepsOutOfTheResultWhomItKeepsOut) {
  LimitsRoot r;
  const fs::path source = r.At("p/a.txt");
  qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
  GiveTo(r.w, 0, 0, 0755);
  GiveTo(source.parent_path(), kMember, kTeam, 0755);
  GiveTo(source, kMember, kTeam, 0644);
  std::string entries = "u:" + std::to_string(kNamed) + ":---";
  for (unsigned uid = 24001; uid <= 24032; ++uid) entries += ",u:" + std::to_string(uid) + ":r--";
  if (!SetFacl("-m " + entries, source)) GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
  qzu_test::ScopedUmask mask(022);
  ASSERT_EQ(qzu_team::ConvertIn(r.w, source, true, false), "1");
  EXPECT_EQ(AttemptsMade(r.w, {{kNamed, Try::kRead, "转换结果/p/a.txt"}}), "");
}

// A member converts a file of a group they are not in: the result stays in
// the member's group, so the source's ACL (whose owning-group entry would
// then speak for that group) does not go along, and another member of that
// group, outside the source's, gets nothing of it.
TEST(AccessLimits, AResultLeftInAnotherGroupTakesNoneOfTheSourcesAcl) {
  LimitsRoot r;
  const fs::path source = r.At("x/f.txt");
  qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
  GiveTo(r.w, 0, kTeam, 02775);
  GiveTo(source.parent_path(), kConverter, kTeam, 02775);
  GiveTo(source, kConverter, kSecret, 0640);
  if (!SetFacl("-m u:" + std::to_string(kNamed) + ":r--", source))
    GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
  qzu_test::ScopedUmask mask(002);
  const std::optional<std::string> said = qzu_team::ConvertAs(kConverter, r.w, source, true, false);
  if (!said) GTEST_SKIP() << "the process may not become another user";
  ASSERT_EQ(*said, "");
  EXPECT_EQ(AttemptsMade(r.w, {{kMember, Try::kRead, "转换结果/x/f.txt"}}), "");
  EXPECT_EQ(ModeText(r.At("转换结果/x/f.txt")), "0600");
}

// A sticky folder anyone may write whose ACL lets a user in: its mirror in
// the result tree keeps the sticky bit beside the ACL, so that user still
// cannot remove another user's result there.
TEST(AccessLimits, AStickyFolderWithAnAclIsMirroredStickySoNoOneRemovesAnothersResult) {
  LimitsRoot r;
  const fs::path source = r.At("s/a.txt");
  qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
  GiveTo(r.w, 0, 0, 0755);
  GiveTo(source.parent_path(), 0, 0, 01777);
  GiveTo(source, kMember, kMember, 0644);
  if (!SetFacl("-m u:" + std::to_string(kNamed) + ":rwx", source.parent_path()))
    GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
  qzu_test::ScopedUmask mask(002);
  ASSERT_EQ(qzu_team::ConvertIn(r.w, source, true, false), "1");
  EXPECT_EQ(ModeText(r.At("转换结果/s")), "1775");
  EXPECT_EQ(AttemptsMade(r.w, {{kNamed, Try::kRemove, "转换结果/s/a.txt"}}), "");
}

// On a file system that keeps no ACLs, a file has none to give or take
// away: its results, and the folders mirrored for them, take its bits
// whole, in place and in the result tree alike.
TEST(AccessLimits, OnAFileSystemWithoutAclsWhatABatchWritesTakesItsModelsBits) {
  const struct {
    const char* name;
    bool newLocation;
    std::vector<std::pair<const char*, const char*>> modes;
  } cases[] = {
      {"in place", false, {{"p/a.txt", "0644"}, {"原文件备份/p", "0755"}, {"原文件备份/p/a.txt", "0644"}}},
      {"into the result tree", true, {{"转换结果/p", "0755"}, {"转换结果/p/a.txt", "0644"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LimitsRoot r;
    qzu_test::RamfsMount noAcls(r.w);
    if (!noAcls.Mounted()) GTEST_SKIP() << noAcls.Skip();
    const fs::path source = r.At("p/a.txt");
    qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
    ASSERT_EQ(::chmod(source.parent_path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
    qzu_test::ScopedUmask mask(022);
    ASSERT_EQ(qzu_team::ConvertIn(r.w, source, c.newLocation, false), "1");
    for (const auto& [path, bits] : c.modes) EXPECT_EQ(ModeText(r.At(path)), bits) << path;
  }
}

// A copy of the original with its very bytes, at the backup's name, made by
// another user in the source's own group: that user may change it, so it is
// no backup of the source, whose original is kept beside it.
TEST(AccessLimits, AnotherUsersCopyInTheSourcesGroupIsNoBackupOfIt) {
  LimitsRoot r;
  const fs::path source = r.At("f.txt"), theirs = r.At("原文件备份/f.txt");
  qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
  qzu_test::WriteFileText(theirs, qzu_test::kChineseInGbk);
  GiveTo(r.w, kMember, kTeam, 02775);
  GiveTo(source, kMember, kTeam, 0664);
  GiveTo(theirs.parent_path(), kMember, kTeam, 02775);
  GiveTo(theirs, kConverter, kTeam, 0664);
  qzu_test::ScopedUmask mask(002);
  ASSERT_EQ(qzu_team::ConvertIn(r.w, source, false, false), "1");
  EXPECT_EQ(qzu_test::ReadFileText(source), qzu_test::kChineseInUtf8);
  const fs::path kept = r.At("原文件备份/f (2).txt");
  ASSERT_TRUE(fs::exists(kept)) << "the original was not kept beside the other user's copy";
  EXPECT_EQ(qzu_test::ReadFileText(kept), qzu_test::kChineseInGbk);
  struct stat keptStatus {};
  ASSERT_EQ(::stat(kept.c_str(), &keptStatus), 0);
  EXPECT_EQ(keptStatus.st_uid, kMember);
}

}  // namespace
