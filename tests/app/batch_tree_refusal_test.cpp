// What a batch finds in its result and backup trees before its first file:
// folders another user made there and that user's links, named by what they
// are, at any depth; the user's own folders and links, and those of the
// owner of a tree the batch runs over, are no refusal.
#include "app/batch_tree_refusal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using rg_Ombrine_app::RefusedInBatchTrees;
using rg_Ombrine_app::TreeRefusal;

CWString Wide(const fs::path& p) { return CWString::FromSystemPath(p.string()); }

// A shared folder T (mode 1777, as /tmp is) and a tree N another user owns,
// beside a private folder of the user's and a folder of that other user.
struct Trees {
  qzu_test::TempDir dir;
  const fs::path shared = dir.path() / "T";
  const fs::path theirTree = dir.path() / "N";
  const fs::path mine = dir.path() / "private";
  const fs::path theirs = dir.path() / "theirs";
  bool given = true;

  Trees() {
    qzu_test::MakeSharedFolder(shared);
    fs::create_directories(theirTree);
    fs::create_directories(mine);
    fs::create_directories(theirs);
    Give(theirTree);
    Give(theirs);
  }
  void Give(const fs::path& p) { given = qzu_test::GiveToNobody(p) && given; }
  // A real folder at `p` (its missing parents the user's), given away.
  void TheirFolder(const fs::path& p) {
    fs::create_directories(p);
    Give(p);
  }
  void TheirLink(const fs::path& target, const fs::path& link) {
    fs::create_directories(link.parent_path());
    given = qzu_test::PlantLink(target, link) && given;
  }
};

TEST(BatchTreeRefusal, NamesAnotherUsersFoldersAndLinksByWhatTheyAre) {
  struct Case {
    const char* name;
    std::function<void(Trees&)> make;
    bool inTheirTree;
    const char* refused;  // relative to the batch root; "" for none
    TreeRefusal refusal;
  };
  const Case cases[] = {
      {"no trees", [](Trees&) {}, false, "", TreeRefusal::kNone},
      {"own folders and own links",
       [](Trees& t) {
         fs::create_directories(t.shared / "转换结果" / "a");
         fs::create_directory_symlink(t.mine, t.shared / "原文件备份");
         fs::create_directory_symlink(t.theirs, t.shared / "转换结果" / "a" / "own-link");
       },
       false, "", TreeRefusal::kNone},
      {"原文件备份 another user made", [](Trees& t) { t.TheirFolder(t.shared / "原文件备份"); }, false, "原文件备份",
       TreeRefusal::kOthersFolder},
      {"转换结果 another user made", [](Trees& t) { t.TheirFolder(t.shared / "转换结果"); }, false, "转换结果",
       TreeRefusal::kOthersFolder},
      {"another user's folder deep in an own tree",
       [](Trees& t) { t.TheirFolder(t.shared / "转换结果" / "a" / "b"); }, false, "转换结果/a/b",
       TreeRefusal::kOthersFolder},
      {"an own link to another user's folder",
       [](Trees& t) { fs::create_directory_symlink(t.theirs, t.shared / "转换结果"); }, false, "转换结果",
       TreeRefusal::kOthersFolder},
      {"another user's link to a folder", [](Trees& t) { t.TheirLink(t.mine, t.shared / "转换结果"); }, false,
       "转换结果", TreeRefusal::kLinkToFolder},
      {"another user's link several folders down",
       [](Trees& t) { t.TheirLink(t.mine, t.shared / "原文件备份" / "a" / "b" / "c"); }, false, "原文件备份/a/b/c",
       TreeRefusal::kLinkToFolder},
      {"another user's dangling link", [](Trees& t) { t.TheirLink(t.mine / "gone", t.shared / "原文件备份"); }, false,
       "原文件备份", TreeRefusal::kLinkToNothing},
      {"another user's dangling link deeper",
       [](Trees& t) { t.TheirLink(t.mine / "gone", t.shared / "转换结果" / "a" / "b"); }, false, "转换结果/a/b",
       TreeRefusal::kLinkToNothing},
      {"another user's link to a device", [](Trees& t) { t.TheirLink("/dev/null", t.shared / "转换结果"); }, false,
       "转换结果", TreeRefusal::kLinkToSpecialFile},
      {"another user's link to a file",
       [](Trees& t) {
         qzu_test::WriteFileText(t.mine / "f.txt", "f");
         t.TheirLink(t.mine / "f.txt", t.shared / "转换结果" / "f.txt");
       },
       false, "", TreeRefusal::kNone},
      {"the tree owner's own folders",
       [](Trees& t) {
         t.TheirFolder(t.theirTree / "转换结果");
         t.TheirFolder(t.theirTree / "转换结果" / "x");
         t.TheirFolder(t.theirTree / "原文件备份");
       },
       true, "", TreeRefusal::kNone},
      {"the tree owner's link in their own 转换结果",
       [](Trees& t) {
         t.TheirFolder(t.theirTree / "转换结果");
         t.TheirLink(t.mine, t.theirTree / "转换结果" / "d1");
       },
       true, "转换结果/d1", TreeRefusal::kLinkToFolder},
      {"the tree owner's link as 转换结果", [](Trees& t) { t.TheirLink(t.mine, t.theirTree / "转换结果"); }, true,
       "转换结果", TreeRefusal::kLinkToFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trees t;
    c.make(t);
    if (!t.given) GTEST_SKIP() << "the process may not give files to another user";
    const fs::path root = c.inTheirTree ? t.theirTree : t.shared;
    const rg_Ombrine_app::RefusedTreeEntry found = RefusedInBatchTrees(Wide(root));
    EXPECT_EQ(found.refusal, c.refusal);
    EXPECT_EQ(found.path, *c.refused ? Wide(root / fs::u8path(c.refused)) : CWString());
  }
}

}  // namespace
