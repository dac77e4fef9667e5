// The stop before the first file names whose the entry in its way is, and
// offers only what helps there and keeps everyone's files, what the user may
// do themselves first: on real trees, for a user who is not root and for
// root, as the kernel lets each of them. No folder is to be removed: it may
// hold someone's only copies. What it offers in a case is then done by whom
// it names, after which nothing stops the batch; what it leaves out for that
// case (a new name for an entry deeper in the trees, moving the folder being
// converted, a rename in a shared folder, a removal by an owner who may not,
// a step an immutable or append-only attribute forbids) is done or tried as
// well, and the batch still stops.
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_texts.h"
#include "app/batch_tree_clearing.h"
#include "app/batch_tree_refusal.h"
#include "team_trees.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using qzu_team::kConverter;
using qzu_team::kMember;
using qzu_test::kNobody;

// What the stop before the first file of a batch over `root` says, as `uid`
// sees it: the refused entry's path and the text on the next line; "none"
// where nothing stops it.
std::optional<std::string> StopSaidTo(unsigned uid, const fs::path& root) {
  return qzu_team::AsUser(uid, [&] {
    const CWString batchRoot = CWString::FromSystemPath(root.string());
    const rg_Ombrine_app::RefusedTreeEntry found = rg_Ombrine_app::RefusedInBatchTrees(batchRoot);
    if (found.refusal == rg_Ombrine_app::TreeRefusal::kNone) return std::string("none");
    const CWString said =
        rg_Ombrine_app::BatchRefusedTreeText(found, rg_Ombrine_app::ClearingOf(found.path, batchRoot));
    return found.path.ToSystemPath() + "\n" + said.ToUtf8();
  });
}

// One who does something to the tree below `base`; whether the system let
// them.
struct RemedyStep {
  unsigned uid;
  std::function<bool(const fs::path& base)> act;
};

bool Renamed(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

struct RemedyCase {
  const char* name;
  unsigned user;  // who runs the batch
  // Builds, as root, the batch root "R" below `base` (a folder anyone may
  // pass through) with what is in its way.
  std::function<void(const fs::path& base)> make;
  const char* refused;  // below R
  std::vector<const char*> said;
  std::vector<const char*> unsaid;
  std::vector<RemedyStep> offered;  // done in turn, nothing stops the batch after
  // Not offered: done or tried, the batch over `rootAfter` still stops.
  std::optional<RemedyStep> futile = std::nullopt;
  const char* rootAfter = "R";
};

// A folder or link at `p` of `uid`, with its mode (a link's is its own).
void MadeFor(const fs::path& p, unsigned uid, mode_t mode = 0755) {
  if (fs::is_symlink(p)) {
    ASSERT_EQ(::lchown(p.c_str(), uid, uid), 0) << p;
    return;
  }
  qzu_team::GiveTo(p, uid, uid, mode);
}

void Folder(const fs::path& p, unsigned uid, mode_t mode = 0755) {
  fs::create_directories(p);
  MadeFor(p, uid, mode);
}

void Link(const fs::path& target, const fs::path& p, unsigned uid) {
  fs::create_directory_symlink(target, p);
  MadeFor(p, uid);
}

// How many files named kept.txt lie below `base`, links not followed.
int KeptFiles(const fs::path& base) {
  int count = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->path().filename() == "kept.txt" && fs::is_regular_file(it->symlink_status())) ++count;
  return count;
}

std::string WhatStops(unsigned uid, const fs::path& root) {
  const std::optional<std::string> said = StopSaidTo(uid, root);
  return said ? *said : "(the test may not become another user)";
}

void CheckRemedyCase(const RemedyCase& c) {
  SCOPED_TRACE(c.name);
  // A refused folder holds a file of its owner's, which no remedy may lose.
  int kept = 0;
  const auto fresh = [&](qzu_test::TempDir& dir) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    c.make(dir.path());
    const fs::path refused = dir.path() / "R" / fs::u8path(c.refused);
    if (!fs::is_directory(fs::symlink_status(refused))) return;
    qzu_test::WriteFileText(refused / "kept.txt", "kept");
    kept = 1;
  };
  {
    qzu_test::TempDir dir;
    fresh(dir);
    const fs::path root = dir.path() / "R";
    const std::optional<std::string> said = StopSaidTo(c.user, root);
    if (!said) GTEST_SKIP() << "the process may not become another user";
    const std::string refused = (root / fs::u8path(c.refused)).string();
    ASSERT_EQ(said->substr(0, said->find('\n')), refused) << *said;
    const std::string text = said->substr(said->find('\n') + 1);
    // The box names the entry and ends with what to do about it.
    EXPECT_NE(text.find("\r\n  " + refused + "\r\n"), std::string::npos) << text;
    for (const char* words : c.said) EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    for (const char* words : c.unsaid) EXPECT_EQ(text.find(words), std::string::npos) << words << "\n" << text;
    qzu_test::LiftFixingFlagsBelow(dir.path());
  }
  {
    qzu_test::TempDir dir;
    fresh(dir);
    for (const RemedyStep& step : c.offered) {
      const std::optional<std::string> done =
          qzu_team::AsUser(step.uid, [&] { return step.act(dir.path()) ? "" : "refused by the system"; });
      EXPECT_EQ(done, std::optional<std::string>("")) << "step of user " << step.uid;
    }
    EXPECT_EQ(WhatStops(c.user, dir.path() / "R"), "none");
    // What the refused folder held is still there, under whatever name.
    EXPECT_EQ(KeptFiles(dir.path()), kept);
    qzu_test::LiftFixingFlagsBelow(dir.path());
  }
  if (c.futile) {
    qzu_test::TempDir dir;
    fresh(dir);
    qzu_team::AsUser(c.futile->uid, [&] { return c.futile->act(dir.path()) ? "" : "refused"; });
    const std::string after = WhatStops(c.user, dir.path() / c.rootAfter);
    EXPECT_EQ(after.rfind((dir.path() / c.rootAfter).string() + "/", 0), 0u) << after;
    qzu_test::LiftFixingFlagsBelow(dir.path());
  }
}

// The user's folder R with a text in it.
void UsersFolder(const fs::path& base, unsigned user) {
  Folder(base / "R", user);
  qzu_test::WriteFileText(base / "R" / "a.txt", "a");
}

// A folder anyone may write, as /tmp is, that root owns: R.
void SharedFolder(const fs::path& base) {
  qzu_test::MakeSharedFolder(base / "R");
  qzu_test::WriteFileText(base / "R" / "a.txt", "a");
}

// Whether an administrator set or lifted `flag` of `p`.
bool Fixed(const fs::path& p, int flag, bool on) { return qzu_test::SetFixingFlag(p, flag, on); }

bool MovedOut(const fs::path& from, const fs::path& to) { return Renamed(from, to); }

TEST(BatchRefusalRemedy, NamesTheOwnerAndOffersWhatHelpsThereTheUsersOwnStepFirst) {
  const RemedyCase cases[] = {
      // Root's batch into a new place made 转换结果 in the user's folder:
      // the user may rename it, and moving R takes it along.
      {"root's 转换结果 in the user's own folder",
       kConverter,
       [](const fs::path& base) {
         UsersFolder(base, kConverter);
         Folder(base / "R" / "转换结果", 0);
       },
       "转换结果",
       {"以下文件夹属于其他用户“root”，", "可以把这个文件夹改名（其中的文件不受影响）后再转换，",
        "或把要转换的文件复制到您自己的另一个文件夹中再转换。"},
       {"整个移到别处", "无权", "请", "删除"},
       {{kConverter, [](const fs::path& base) { return Renamed(base / "R" / "转换结果", base / "R" / "旧结果"); }}},
       RemedyStep{0, [](const fs::path& base) { return Renamed(base / "R", base / "moved"); }},
       "moved"},
      // The owner's 原文件备份 may hold their only originals: they are asked
      // to rename it, which a shared folder's sticky bit lets them do.
      {"another user's 原文件备份 in a shared folder",
       kConverter,
       [](const fs::path& base) {
         SharedFolder(base);
         Folder(base / "R" / "原文件备份", kNobody);
       },
       "原文件备份",
       {"以下文件夹属于其他用户“nobody”，",
        "您无权改名或移动这个文件夹。可以请它的所有者“nobody”把这个文件夹改名（其中的文件不受影响）后再转换，",
        "或把要转换的文件复制到您自己的另一个文件夹中再转换。"},
       {"整个移到别处", "可以把这个文件夹改名", "管理员", "删除"},
       {{kNobody, [](const fs::path& base) { return Renamed(base / "R" / "原文件备份", base / "R" / "旧备份"); }}},
       RemedyStep{kConverter,
                  [](const fs::path& base) { return Renamed(base / "R" / "原文件备份", base / "R" / "旧备份"); }}},
      // Root may act as any owner: the sticky bit keeps nothing from it,
      // in a shared folder that is not root's either.
      {"another user's 原文件备份 in a shared folder, for root",
       0,
       [](const fs::path& base) {
         SharedFolder(base);
         MadeFor(base / "R", kMember, 01777);
         Folder(base / "R" / "原文件备份", kNobody);
       },
       "原文件备份",
       {"以下文件夹属于其他用户“nobody”，", "可以把这个文件夹改名"},
       {"无权", "请", "删除"},
       {{0, [](const fs::path& base) { return Renamed(base / "R" / "原文件备份", base / "R" / "旧备份"); }}}},
      {"the user's own link as 转换结果",
       kConverter,
       [](const fs::path& base) {
         UsersFolder(base, kConverter);
         Folder(base / "elsewhere", kConverter);
         Link(base / "elsewhere", base / "R" / "转换结果", kConverter);
       },
       "转换结果",
       {"以下是您自己放置的链接（指向一个文件夹：",
        "可以删除或改名这个链接（它指向的内容不受影响）后再转换，或把要转换的文件复制到您自己的另一个文件夹中再转换。"},
       {"其他用户", "无权", "请"},
       {{kConverter, [](const fs::path& base) { return ::unlink((base / "R" / "转换结果").c_str()) == 0; }}}},
      // A new name keeps a link deeper in the trees.
      {"the user's own link deeper",
       kConverter,
       [](const fs::path& base) {
         UsersFolder(base, kConverter);
         Folder(base / "R" / "原文件备份", kConverter);
         Folder(base / "R" / "原文件备份" / "a", kConverter);
         Link(base / "R", base / "R" / "原文件备份" / "a" / "l", kConverter);
       },
       "原文件备份/a/l",
       {"以下是您自己放置的链接", "可以删除这个链接（它指向的内容不受影响）后再转换，"},
       {"改名", "无权", "请"},
       {{kConverter,
         [](const fs::path& base) { return ::unlink((base / "R" / "原文件备份" / "a" / "l").c_str()) == 0; }}},
       RemedyStep{kConverter,
                  [](const fs::path& base) {
                    return Renamed(base / "R" / "原文件备份" / "a" / "l", base / "R" / "原文件备份" / "a" / "m");
                  }},
       "R"},
      {"another user's link in the user's own folder",
       kConverter,
       [](const fs::path& base) {
         UsersFolder(base, kConverter);
         Link(base / "R", base / "R" / "原文件备份", kMember);
       },
       "原文件备份",
       {"以下是其他用户（用户编号 23457）放置的链接（指向一个文件夹：", "可以删除或改名这个链接"},
       {"无权", "请"},
       {{kConverter, [](const fs::path& base) { return ::unlink((base / "R" / "原文件备份").c_str()) == 0; }}}},
      // The sticky bit keeps another user's entry from all but its owner
      // and the folder's: the user owns the folder.
      {"another user's link in the user's own sticky folder",
       kConverter,
       [](const fs::path& base) {
         UsersFolder(base, kConverter);
         MadeFor(base / "R", kConverter, 01777);
         Folder(base / "elsewhere", kMember);
         Link(base / "elsewhere", base / "R" / "转换结果", kMember);
       },
       "转换结果",
       {"以下是其他用户（用户编号 23457）放置的链接（指向一个文件夹：",
        "可以删除或改名这个链接（它指向的内容不受影响）后再转换，"},
       {"无权", "请"},
       {{kConverter, [](const fs::path& base) { return ::unlink((base / "R" / "转换结果").c_str()) == 0; }}}},
      {"another user's link in a shared folder",
       kConverter,
       [](const fs::path& base) {
         SharedFolder(base);
         Link(base, base / "R" / "转换结果", kMember);
       },
       "转换结果",
       {"以下是其他用户（用户编号 23457）放置的链接",
        "您无权删除或改名这个链接。可以请它的所有者（用户编号 23457）删除它后再转换，"},
       {"可以删除", "管理员"},
       {{kMember, [](const fs::path& base) { return ::unlink((base / "R" / "转换结果").c_str()) == 0; }}},
       RemedyStep{kConverter, [](const fs::path& base) { return ::unlink((base / "R" / "转换结果").c_str()) == 0; }}},
      // The user may rename their folder a, but a new name keeps it in the
      // tree; the tree itself they may rename.
      {"another user's folder deep in the user's own tree",
       kConverter,
       [](const fs::path& base) {
         UsersFolder(base, kConverter);
         Folder(base / "R" / "转换结果", kConverter);
         Folder(base / "R" / "转换结果" / "a", kConverter);
         Folder(base / "R" / "转换结果" / "a" / "b", kNobody);
       },
       "转换结果/a/b",
       {"以下文件夹属于其他用户“nobody”，", "可以把它所在的“转换结果”文件夹整个改名（其中的文件不受影响）后再转换，"},
       {"可以把这个文件夹改名", "无权", "请", "删除"},
       {{kConverter, [](const fs::path& base) { return Renamed(base / "R" / "转换结果", base / "R" / "旧结果"); }}},
       RemedyStep{kConverter,
                  [](const fs::path& base) {
                    return Renamed(base / "R" / "转换结果" / "a" / "b", base / "R" / "转换结果" / "a" / "c");
                  }}},
      // Another user's tree in a folder anyone may change: the user may
      // rename the tree in the batch root, though nothing inside it.
      {"a tree the user may rename in the batch root though not inside it",
       kConverter,
       [](const fs::path& base) {
         Folder(base / "R", kMember, 0777);
         qzu_test::WriteFileText(base / "R" / "a.txt", "a");
         Folder(base / "R" / "转换结果", kMember);
         Folder(base / "R" / "转换结果" / "a", kNobody);
       },
       "转换结果/a",
       {"以下文件夹属于其他用户“nobody”，", "可以把它所在的“转换结果”文件夹整个改名（其中的文件不受影响）后再转换，"},
       {"无权", "请", "删除", "移出"},
       {{kConverter, [](const fs::path& base) { return Renamed(base / "R" / "转换结果", base / "R" / "旧结果"); }}},
       RemedyStep{kConverter,
                  [](const fs::path& base) { return MovedOut(base / "R" / "转换结果" / "a", base / "R" / "a"); }}},
      // Another user's tree, whose own 转换结果 holds a third user's folder:
      // neither the user nor that third user may take it out; the
      // administrator moves it out of the tree, and it keeps what it holds.
      {"a third user's folder in another user's tree",
       kConverter,
       [](const fs::path& base) {
         Folder(base / "R", kMember);
         Folder(base / "R" / "转换结果", kMember);
         Folder(base / "R" / "转换结果" / "y", kNobody);
       },
       "转换结果/y",
       {"以下文件夹属于其他用户“nobody”，",
        "您无权改名或移动这个文件夹。可以请管理员把这个文件夹移出“转换结果”文件夹（其中的文件不受影响）后再转换，"},
       {"所有者", "可以把", "删除"},
       {{0, [](const fs::path& base) { return MovedOut(base / "R" / "转换结果" / "y", base / "y"); }}},
       RemedyStep{kNobody, [](const fs::path& base) { return MovedOut(base / "R" / "转换结果" / "y", base / "y"); }}},
  };
  for (const RemedyCase& c : cases) CheckRemedyCase(c);
}

// An immutable or append-only attribute keeps a folder's name from
// everyone, its owner and root included, until an administrator lifts it:
// the stop names it, and offers nobody what it forbids.
TEST(BatchRefusalRemedy, NamesTheAttributeThatKeepsAFolderFromEveryone) {
  {
    qzu_test::TempDir probe;
    if (!Fixed(probe.path(), FS_APPEND_FL, true)) GTEST_SKIP() << "folders cannot be made append-only here";
    Fixed(probe.path(), FS_APPEND_FL, false);
  }
  const RemedyCase cases[] = {
      {"another user's append-only 转换结果 in a shared folder",
       kConverter,
       [](const fs::path& base) {
         SharedFolder(base);
         Folder(base / "R" / "转换结果", kMember);
         ASSERT_TRUE(Fixed(base / "R" / "转换结果", FS_APPEND_FL, true));
       },
       "转换结果",
       {"以下文件夹属于其他用户（用户编号 23457），",
        "这个文件夹被设为“只可追加”，在管理员去掉这个属性之前，谁都不能把它改名、移走，或更改它的权限。"
        "可以请管理员去掉这个属性，再请它的所有者（用户编号 23457）把这个文件夹改名（其中的文件不受影响）后再转换，"},
       {"删除", "可以把", "无权"},
       {{0, [](const fs::path& base) { return Fixed(base / "R" / "转换结果", FS_APPEND_FL, false); }},
        {kMember, [](const fs::path& base) { return Renamed(base / "R" / "转换结果", base / "R" / "旧结果"); }}},
       RemedyStep{kMember, [](const fs::path& base) { return Renamed(base / "R" / "转换结果", base / "R" / "旧结果"); }}},
      // In the user's own folder the user could rename it, but for the
      // attribute.
      {"another user's append-only 转换结果 in the user's own folder",
       kConverter,
       [](const fs::path& base) {
         UsersFolder(base, kConverter);
         Folder(base / "R" / "转换结果", kMember);
         ASSERT_TRUE(Fixed(base / "R" / "转换结果", FS_APPEND_FL, true));
       },
       "转换结果",
       {"这个文件夹被设为“只可追加”，",
        "可以请管理员去掉这个属性，再把这个文件夹改名（其中的文件不受影响）后再转换，"},
       {"删除", "可以把", "所有者", "无权"},
       {{0, [](const fs::path& base) { return Fixed(base / "R" / "转换结果", FS_APPEND_FL, false); }},
        {kConverter, [](const fs::path& base) { return Renamed(base / "R" / "转换结果", base / "R" / "旧结果"); }}},
       RemedyStep{kConverter,
                  [](const fs::path& base) { return Renamed(base / "R" / "转换结果", base / "R" / "旧结果"); }}},
      // The user's own tree made immutable, holding another user's folder:
      // once the attribute is lifted, the user renames the tree.
      {"another user's folder in the user's own immutable tree",
       kConverter,
       [](const fs::path& base) {
         UsersFolder(base, kConverter);
         Folder(base / "R" / "原文件备份", kConverter);
         Folder(base / "R" / "原文件备份" / "b", kNobody);
         ASSERT_TRUE(Fixed(base / "R" / "原文件备份", FS_IMMUTABLE_FL, true));
       },
       "原文件备份/b",
       {"以下文件夹属于其他用户“nobody”，", "被设为“不可更改”，在管理员去掉这个属性之前，谁都不能把它或其中的项目改名或移走。",
        "可以请管理员去掉这个属性，再把它所在的“原文件备份”文件夹整个改名（其中的文件不受影响）后再转换，"},
       {"删除", "无权"},
       {{0, [](const fs::path& base) { return Fixed(base / "R" / "原文件备份", FS_IMMUTABLE_FL, false); }},
        {kConverter, [](const fs::path& base) { return Renamed(base / "R" / "原文件备份", base / "R" / "旧备份"); }}},
       RemedyStep{0, [](const fs::path& base) { return Renamed(base / "R" / "原文件备份", base / "R" / "旧备份"); }}},
  };
  for (const RemedyCase& c : cases) CheckRemedyCase(c);
}

}  // namespace
