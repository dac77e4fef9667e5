// Nobody gets more of what a batch writes than its source gave them, as the
// kernel grants access: where a folder's group class bits are empty, the
// kernel reads no ACL, so the users and groups it names count as others. A
// folder made in the trees whose mask the umask would empty keeps the users
// its model's ACL keeps out, also where the kernel drops its set-group-ID
// bit as the ACL is set; a folder another user made there with an empty
// mask takes nothing; and a folder of the user's own made by an earlier run,
// or by hand, that now gives someone more than the folder it mirrors is
// narrowed before anything goes into it. Each user tries the trees in a
// child process of their own (see team_trees.h).
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/batch_texts.h"
#include "app/batch_tree_clearing.h"
#include "app/batch_tree_refusal.h"
#include "team_trees.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using qzu_team::Attempt;
using qzu_team::AttemptsMade;
using qzu_team::GiveTo;
using qzu_team::kConverter;
using qzu_team::kMember;
using qzu_team::kNamed;
using qzu_team::kSecret;
using qzu_team::kSecretMember;
using qzu_team::kTeam;
using qzu_team::SetFacl;
using qzu_team::Try;

// A batch over W of the file `file`, by root (0) or as the user `converter`;
// empty when it converted the file, nothing where the process may not
// become another user.
std::optional<std::string> KernelRunOf(unsigned converter, const fs::path& w, const fs::path& file, bool newLocation) {
  if (converter != 0) return qzu_team::ConvertAs(converter, w, file, newLocation, false);
  const std::string result = qzu_team::ConvertIn(w, file, newLocation, false);
  return result == "1" ? std::string() : "the conversion gave \"" + result + "\"";
}

// A GBK text at `file`, given to `uid`:`gid` with `mode`.
void KernelTextAt(const fs::path& file, unsigned uid, unsigned gid, mode_t mode) {
  qzu_test::WriteFileText(file, qzu_test::kChineseInGbk);
  GiveTo(file, uid, gid, mode);
}

struct KernelAccessCase {
  const char* name;
  mode_t umask;
  unsigned converter;  // root (0) or a user
  bool newLocation;
  // The tree W as the batch of `file` finds it; it may run an earlier batch
  // itself (with `earlier`) and change the tree after it. False where ACLs
  // cannot be set here.
  using Make = std::function<bool(const fs::path& w, const std::function<bool(const char* file)>& earlier)>;
  Make make;
  const char* file;                                             // relative to W
  std::vector<Attempt> refused;                                 // what must fail afterwards
  std::vector<Attempt> allowed;                                 // and what must still go through
  std::vector<std::pair<const char*, const char*>> modes = {};  // paths below W and their bits
};

void CheckKernelAccessCase(const KernelAccessCase& c) {
  SCOPED_TRACE(c.name);
  qzu_test::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const fs::path w = dir.path() / "W";
  fs::create_directories(w);
  qzu_test::ScopedUmask mask(c.umask);
  bool mayBecomeOthers = true;
  std::string earlierSaid;
  const auto earlier = [&](const char* file) {
    const std::optional<std::string> said = KernelRunOf(c.converter, w, w / fs::u8path(file), c.newLocation);
    if (!said)
      mayBecomeOthers = false;
    else
      earlierSaid += *said;
    return said && said->empty();
  };
  const bool made = c.make(w, earlier);
  if (!mayBecomeOthers) GTEST_SKIP() << "the process may not become another user";
  ASSERT_EQ(earlierSaid, "") << "the earlier run";
  if (!made) GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
  const std::optional<std::string> said = KernelRunOf(c.converter, w, w / fs::u8path(c.file), c.newLocation);
  if (!said) GTEST_SKIP() << "the process may not become another user";
  ASSERT_EQ(*said, "");
  EXPECT_EQ(AttemptsMade(w, c.refused), "");
  EXPECT_EQ(AttemptsMade(w, c.allowed), qzu_team::AllMade(c.allowed));
  for (const auto& [path, bits] : c.modes) EXPECT_EQ(qzu_team::ModeText(w / fs::u8path(path)), bits) << path;
}

// The kernel reads a folder's ACL only while its group class bits are not
// empty: a model whose mask grants only what the umask takes away keeps that
// mask in the folder made after it, so that the user the ACL keeps out is not
// let in as one of the others, and the others keep what they had.
TEST(KernelAccess, AFolderMadeWhereTheUmaskWouldEmptyItsModelsMaskKeepsTheNamedUserOut) {
  const std::string writeOnly = "u:" + qzu_team::IdText(kNamed) + ":-w-";
  const KernelAccessCase cases[] = {
      {"root, into the result tree, under umask 022",
       022,
       0,
       true,
       [&](const fs::path& w, const auto&) {
         GiveTo(w, 0, 0, 0755);
         fs::create_directories(w / "d0" / "e1");
         GiveTo(w / "d0", 0, 0, 0755);
         GiveTo(w / "d0" / "e1", 0, 0, 0755);
         KernelTextAt(w / "d0" / "e1" / "f.txt", 0, 0, 0644);
         return SetFacl("-m " + writeOnly + ",m::-w-", w / "d0" / "e1");
       },
       "d0/e1/f.txt",
       {{kNamed, Try::kList, "d0/e1"},
        {kNamed, Try::kList, "转换结果/d0/e1"},
        {kNamed, Try::kEnter, "转换结果/d0/e1"},
        {kNamed, Try::kRead, "转换结果/d0/e1/f.txt"}},
       {{kSecretMember, Try::kList, "转换结果/d0/e1"}, {kSecretMember, Try::kRead, "转换结果/d0/e1/f.txt"}},
       {{"转换结果/d0/e1", "0725"}}},
      {"a member, in place, under umask 022",
       022,
       kConverter,
       false,
       [&](const fs::path& w, const auto&) {
         GiveTo(w, kConverter, kTeam, 02775);
         fs::create_directories(w / "d0");
         GiveTo(w / "d0", kConverter, kTeam, 0705);
         KernelTextAt(w / "d0" / "f.txt", kConverter, kTeam, 0666);
         return SetFacl("-m " + writeOnly, w / "d0");
       },
       "d0/f.txt",
       {{kNamed, Try::kEnter, "d0"},
        {kNamed, Try::kEnter, "原文件备份/d0"},
        {kNamed, Try::kList, "原文件备份/d0"},
        {kNamed, Try::kRead, "原文件备份/d0/f.txt"},
        {kNamed, Try::kWrite, "原文件备份/d0/f.txt"},
        {kMember, Try::kList, "原文件备份/d0"}},
       {{kSecretMember, Try::kList, "原文件备份/d0"}, {kSecretMember, Try::kRead, "原文件备份/d0/f.txt"}}},
      // The folder made in the result tree that the member's earlier run
      // made set-group-ID takes that bit and the group, which the converter
      // is not in: the kernel drops the bit as the ACL is set and again at
      // any chmod after it, and the mask set with the ACL stays.
      {"a user outside the group of a set-group-ID tree, into a member's result tree, under umask 070",
       070,
       kConverter,
       true,
       [&](const fs::path& w, const auto&) {
         GiveTo(w, kSecretMember, kSecret, 02777);
         KernelTextAt(w / "a.txt", kSecretMember, kSecret, 0644);
         fs::create_directories(w / "d0");
         GiveTo(w / "d0", kConverter, kSecret, 02755);
         KernelTextAt(w / "d0" / "f.txt", kConverter, kSecret, 0644);
         // Where the member cannot be played, neither can the converter,
         // whose batch then skips the case.
         const std::optional<std::string> said = qzu_team::ConvertAs(kSecretMember, w, w / "a.txt", true, false);
         if (said && !said->empty()) ADD_FAILURE() << "the member's earlier run: " << *said;
         return SetFacl("-m u:" + qzu_team::IdText(kNamed) + ":---", w / "d0");
       },
       "d0/f.txt",
       {{kNamed, Try::kList, "d0"},
        {kNamed, Try::kList, "转换结果/d0"},
        {kNamed, Try::kEnter, "转换结果/d0"},
        {kNamed, Try::kRead, "转换结果/d0/f.txt"}},
       {{kSecretMember, Try::kList, "转换结果/d0"},
        {kMember, Try::kList, "转换结果/d0"},
        {kMember, Try::kRead, "转换结果/d0/f.txt"}},
       {{"转换结果", "2707"}, {"转换结果/d0", "0755"}}},
  };
  for (const KernelAccessCase& c : cases) CheckKernelAccessCase(c);
}

// The owner of d0 (open to all but a user its ACL names) has made its mirror
// in a tree with the same entries and an empty mask, which lets that user in
// as one of the others: another user's batch (who is one of the others too)
// stops before its first file, naming it, and puts nothing into it.
TEST(KernelAccess, AFolderAnotherUserMadeWithAnEmptyMaskTakesNothing) {
  const struct {
    const char* name;
    const char* tree;
    bool newLocation;
  } cases[] = {
      {"into the result tree", "转换结果", true},
      {"in place", "原文件备份", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const fs::path w = dir.path() / "W";
    const fs::path source = w / "d0" / "f.txt";
    const fs::path theirs = w / fs::u8path(c.tree) / "d0";
    KernelTextAt(source, kConverter, kTeam, 0644);
    fs::create_directories(theirs);
    GiveTo(w, kMember, kTeam, 0777);
    GiveTo(w / "d0", kMember, kSecret, 0777);
    GiveTo(w / fs::u8path(c.tree), kMember, kTeam, 0777);
    GiveTo(theirs, kMember, kSecret, 0777);
    const std::string keptOut = "-m u:" + qzu_team::IdText(kNamed) + ":---";
    if (!SetFacl(keptOut, w / "d0") || !SetFacl(keptOut, theirs))
      GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
    ASSERT_EQ(::chmod(theirs.c_str(), 0707), 0);
    qzu_test::ScopedUmask mask(002);
    const std::optional<std::string> said =
        qzu_team::RefusedThenConvertedAs(kConverter, w, theirs, source, c.newLocation, false, "0");
    if (!said) GTEST_SKIP() << "the process may not become another user";
    EXPECT_EQ(*said, "");
    EXPECT_TRUE(fs::is_empty(theirs));
    EXPECT_EQ(qzu_test::ReadFileText(source), qzu_test::kChineseInGbk);
    const std::string inTheirs = std::string(c.tree) + "/d0/f.txt";
    EXPECT_EQ(AttemptsMade(w, {{kNamed, Try::kRead, inTheirs.c_str()}, {kNamed, Try::kRemove, inTheirs.c_str()}}), "");
  }
}

// A group and the bits a folder has, and those of the file made in it.
struct KernelGroupAndBits {
  unsigned group;
  mode_t folder;
  mode_t file = 0;
};

// The tree W (of `owner`, as `w` gives it) where an earlier run converted
// d0/a.txt while d0 was as `before` gives, after which d0 was given to
// another group with other bits (`after`) and d0/b.txt was added, both of
// `owner`.
KernelAccessCase::Make EarlierRunThenClosed(unsigned owner, KernelGroupAndBits w, KernelGroupAndBits before,
                                            KernelGroupAndBits after) {
  return [=](const fs::path& root, const std::function<bool(const char*)>& earlier) {
    GiveTo(root, owner, w.group, w.folder);
    fs::create_directories(root / "d0");
    GiveTo(root / "d0", owner, before.group, before.folder);
    KernelTextAt(root / "d0" / "a.txt", owner, before.group, before.file);
    if (!earlier("d0/a.txt")) return true;
    GiveTo(root / "d0", owner, after.group, after.folder);
    KernelTextAt(root / "d0" / "b.txt", owner, after.group, after.file);
    return true;
  };
}

// A folder of the user's own in the trees that gives someone more than the
// folder it mirrors gives them now is narrowed to give nobody more before
// anything goes into it, as rsync -a sets a folder that is there already
// from its source; nothing is widened.
TEST(KernelAccess, TheUsersOwnFolderInTheTreesIsNarrowedToItsModelBeforeFilesGoIn) {
  const KernelAccessCase cases[] = {
      // The members of the group the folder had when the earlier run made
      // its mirror are not in the group it has now.
      {"a member's earlier backup folder, its model given to another group",
       002,
       kConverter,
       false,
       EarlierRunThenClosed(kConverter, {kTeam, 02775}, {kTeam, 02770, 0664}, {kSecret, 02770, 0664}),
       "d0/b.txt",
       {{kMember, Try::kRead, "d0/b.txt"},
        {kMember, Try::kList, "原文件备份/d0"},
        {kMember, Try::kRead, "原文件备份/d0/b.txt"}},
       {},
       {{"原文件备份/d0", "2700"}}},
      {"root's earlier backup folder, its model made 1770 of another group",
       022,
       0,
       false,
       EarlierRunThenClosed(0, {0, 0755}, {kTeam, 0755, 0644}, {kSecret, 01770, 0666}),
       "d0/b.txt",
       {{kMember, Try::kList, "原文件备份/d0"},
        {kMember, Try::kRead, "原文件备份/d0/b.txt"},
        {kMember, Try::kWrite, "原文件备份/d0/b.txt"}},
       {},
       {{"原文件备份/d0", "0700"}}},
      {"the user's own result tree made 0775 by hand",
       022,
       0,
       true,
       [](const fs::path& w, const auto&) {
         GiveTo(w, 0, kTeam, 0755);
         KernelTextAt(w / "f.txt", 0, kTeam, 0644);
         fs::create_directories(w / "转换结果");
         GiveTo(w / "转换结果", 0, kTeam, 0775);
         return true;
       },
       "f.txt",
       {{kMember, Try::kRemove, "f.txt"},
        {kMember, Try::kRename, "转换结果/f.txt"},
        {kMember, Try::kRemove, "转换结果/f.txt"}},
       {{kMember, Try::kRead, "转换结果/f.txt"}},
       {{"转换结果", "0755"}}},
  };
  for (const KernelAccessCase& c : cases) CheckKernelAccessCase(c);
}

// Where the user's own folder that gives more cannot be narrowed (here an
// immutable one), the batch stops before its first file, naming it as the
// user's own folder that it may not write into.
TEST(KernelAccess, TheUsersOwnFolderThatCannotBeNarrowedStopsTheBatchBeforeItsFirstFile) {
  qzu_test::TempDir dir;
  const fs::path w = dir.path() / "W";
  const fs::path own = w / "转换结果";
  KernelTextAt(w / "f.txt", 0, kTeam, 0644);
  fs::create_directories(own);
  GiveTo(w, 0, kTeam, 0755);
  GiveTo(own, 0, kTeam, 0777);
  if (!qzu_test::SetFixingFlag(own, FS_IMMUTABLE_FL, true))
    GTEST_SKIP() << "folders cannot be made immutable here";
  const CWString root = CWString::FromSystemPath(w.string());
  const rg_Ombrine_app::RefusedTreeEntry found = rg_Ombrine_app::RefusedInBatchTrees(root);
  const CWString said = rg_Ombrine_app::BatchRefusedTreeText(found, rg_Ombrine_app::ClearingOf(found.path, root));
  qzu_test::SetFixingFlag(own, FS_IMMUTABLE_FL, false);
  // The stop says whose the folder is and that it is immutable, and offers
  // no new name, which an immutable folder refuses its owner too: the
  // administrator lifts the attribute, and the batch narrows the folder
  // then. Nobody is asked to remove it.
  EXPECT_GE(said.Find(u"以下文件夹是您自己的"), 0) << said.ToUtf8();
  EXPECT_LT(said.Find(u"其他用户“"), 0) << said.ToUtf8();
  EXPECT_LT(said.Find(u"改名（"), 0) << said.ToUtf8();
  EXPECT_GE(said.Find(u"这个文件夹被设为“不可更改”"), 0) << said.ToUtf8();
  EXPECT_GE(said.Find(u"可以请管理员去掉这个属性后再转换，"), 0) << said.ToUtf8();
  EXPECT_LT(said.Find(u"删除"), 0) << said.ToUtf8();
  EXPECT_EQ(found.refusal, rg_Ombrine_app::TreeRefusal::kOthersFolder);
  EXPECT_EQ(found.path, CWString::FromSystemPath(own.string()));
  EXPECT_FALSE(found.othersEntry);
  EXPECT_EQ(qzu_team::ModeText(own), "0777");
}

}  // namespace
