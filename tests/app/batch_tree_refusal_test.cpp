// What a batch finds in its result and backup trees before its first file:
// folders another user made there, and links, whoever made them, named by
// what they are and what they name, at any depth; the user's own folders,
// the folders of the owner of the folders they mirror that give no one more,
// and links to files are no refusal.
#include "app/batch_tree_refusal.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "listing_types_unknown.h"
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

struct RefusalCase {
  const char* name;
  std::function<void(Trees&)> make;
  bool inTheirTree;
  const char* refused;  // relative to the batch root; "" for none
  TreeRefusal refusal;
  const char* named;  // what a refused link names, relative to the temporary folder or whole
  bool others;        // the refused entry is another user's
};

void Check(const RefusalCase& c) {
  SCOPED_TRACE(c.name);
  Trees t;
  c.make(t);
  if (!t.given) GTEST_SKIP() << "the process may not give files to another user";
  const fs::path root = c.inTheirTree ? t.theirTree : t.shared;
  const rg_Ombrine_app::RefusedTreeEntry found = RefusedInBatchTrees(Wide(root));
  EXPECT_EQ(found.refusal, c.refusal);
  EXPECT_EQ(found.path, *c.refused ? Wide(root / fs::u8path(c.refused)) : CWString());
  EXPECT_EQ(found.target, *c.named ? Wide(t.dir.path() / c.named) : CWString());
  EXPECT_EQ(found.othersEntry, c.others);
}

TEST(BatchTreeRefusal, NamesLinksAndAnotherUsersFoldersByWhatTheyAre) {
  const RefusalCase cases[] = {
      {"no trees", [](Trees&) {}, false, "", TreeRefusal::kNone, "", false},
      {"own folders",
       [](Trees& t) {
         fs::create_directories(t.shared / "转换结果" / "a");
         fs::create_directories(t.shared / "原文件备份" / "b" / "c");
       },
       false, "", TreeRefusal::kNone, "", false},
      {"an own link as 原文件备份", [](Trees& t) { fs::create_directory_symlink(t.mine, t.shared / "原文件备份"); },
       false, "原文件备份", TreeRefusal::kLinkToFolder, "private", false},
      {"an own link deeper",
       [](Trees& t) {
         fs::create_directories(t.shared / "转换结果" / "a");
         fs::create_directory_symlink(t.theirs, t.shared / "转换结果" / "a" / "own-link");
       },
       false, "转换结果/a/own-link", TreeRefusal::kLinkToFolder, "theirs", false},
      {"an own dangling link", [](Trees& t) { fs::create_directory_symlink(t.mine / "gone", t.shared / "转换结果"); },
       false, "转换结果", TreeRefusal::kLinkToNothing, "private/gone", false},
      {"an own link to a file",
       [](Trees& t) {
         qzu_test::WriteFileText(t.mine / "f.txt", "f");
         fs::create_directories(t.shared / "原文件备份");
         fs::create_symlink(t.mine / "f.txt", t.shared / "原文件备份" / "f.txt");
       },
       false, "", TreeRefusal::kNone, "", false},
      {"原文件备份 another user made", [](Trees& t) { t.TheirFolder(t.shared / "原文件备份"); }, false, "原文件备份",
       TreeRefusal::kOthersFolder, "", true},
      {"转换结果 another user made", [](Trees& t) { t.TheirFolder(t.shared / "转换结果"); }, false, "转换结果",
       TreeRefusal::kOthersFolder, "", true},
      {"another user's folder deep in an own tree", [](Trees& t) { t.TheirFolder(t.shared / "转换结果" / "a" / "b"); },
       false, "转换结果/a/b", TreeRefusal::kOthersFolder, "", true},
      {"an own link to another user's folder",
       [](Trees& t) { fs::create_directory_symlink(t.theirs, t.shared / "转换结果"); }, false, "转换结果",
       TreeRefusal::kLinkToFolder, "theirs", false},
      {"another user's link to a folder", [](Trees& t) { t.TheirLink(t.mine, t.shared / "转换结果"); }, false,
       "转换结果", TreeRefusal::kLinkToFolder, "private", true},
      {"another user's link several folders down",
       [](Trees& t) { t.TheirLink(t.mine, t.shared / "原文件备份" / "a" / "b" / "c"); }, false, "原文件备份/a/b/c",
       TreeRefusal::kLinkToFolder, "private", true},
      {"another user's dangling link", [](Trees& t) { t.TheirLink(t.mine / "gone", t.shared / "原文件备份"); }, false,
       "原文件备份", TreeRefusal::kLinkToNothing, "private/gone", true},
      {"another user's dangling link deeper",
       [](Trees& t) { t.TheirLink(t.mine / "gone", t.shared / "转换结果" / "a" / "b"); }, false, "转换结果/a/b",
       TreeRefusal::kLinkToNothing, "private/gone", true},
      {"another user's link to a device", [](Trees& t) { t.TheirLink("/dev/null", t.shared / "转换结果"); }, false,
       "转换结果", TreeRefusal::kLinkToSpecialFile, "/dev/null", true},
      {"another user's link to a file",
       [](Trees& t) {
         qzu_test::WriteFileText(t.mine / "f.txt", "f");
         t.TheirLink(t.mine / "f.txt", t.shared / "转换结果" / "f.txt");
       },
       false, "", TreeRefusal::kNone, "", false},
      // A folder of the owner of the folder it mirrors, no more open.
      {"the tree owner's own folders",
       [](Trees& t) {
         t.TheirFolder(t.theirTree / "x");
         t.TheirFolder(t.theirTree / "转换结果");
         t.TheirFolder(t.theirTree / "转换结果" / "x");
         t.TheirFolder(t.theirTree / "原文件备份");
       },
       true, "", TreeRefusal::kNone, "", false},
      {"the tree owner's folder mirroring none",
       [](Trees& t) {
         t.TheirFolder(t.theirTree / "转换结果");
         t.TheirFolder(t.theirTree / "转换结果" / "x");
       },
       true, "转换结果/x", TreeRefusal::kOthersFolder, "", true},
      // Owning the folder it stands in is no right to what the user's
      // folder keeps.
      {"the tree owner's folder mirroring the user's",
       [](Trees& t) {
         fs::create_directories(t.theirTree / "mine");
         t.TheirFolder(t.theirTree / "原文件备份");
         t.TheirFolder(t.theirTree / "原文件备份" / "mine");
       },
       true, "原文件备份/mine", TreeRefusal::kOthersFolder, "", true},
      {"the tree owner's folder more open than the one it mirrors",
       [](Trees& t) {
         t.TheirFolder(t.theirTree / "x");
         t.TheirFolder(t.theirTree / "转换结果");
         t.TheirFolder(t.theirTree / "转换结果" / "x");
         fs::permissions(t.theirTree / "转换结果" / "x", fs::perms::all);
       },
       true, "转换结果/x", TreeRefusal::kOthersFolder, "", true},
      // Each folder is asked about the folder it stands in: the tree owner's
      // folder in the user's own backup tree is not the tree owner's to give.
      {"the tree owner's folder in the user's own 原文件备份",
       [](Trees& t) {
         fs::create_directories(t.theirTree / "原文件备份");
         t.TheirFolder(t.theirTree / "原文件备份" / "sub");
       },
       true, "原文件备份/sub", TreeRefusal::kOthersFolder, "", true},
      {"the tree owner's link in their own 转换结果",
       [](Trees& t) {
         t.TheirFolder(t.theirTree / "转换结果");
         t.TheirLink(t.mine, t.theirTree / "转换结果" / "d1");
       },
       true, "转换结果/d1", TreeRefusal::kLinkToFolder, "private", true},
      {"the tree owner's link as 转换结果", [](Trees& t) { t.TheirLink(t.mine, t.theirTree / "转换结果"); }, true,
       "转换结果", TreeRefusal::kLinkToFolder, "private", true},
  };
  for (const RefusalCase& c : cases) Check(c);
}

// Some file systems leave the type of every entry unknown to the listing:
// the check still enters the folders it lists and finds what lies deep.
TEST(BatchTreeRefusal, EntersFoldersWhoseTypeTheListingLeavesUnknown) {
  qzu_test::ListingTypesUnknown unknown;
  {
    qzu_test::TempDir dir;
    fs::create_directories(dir.path() / "d");
    DIR* listing = ::opendir(dir.path().c_str());
    ASSERT_NE(listing, nullptr);
    int entries = 0;
    while (const dirent* entry = ::readdir(listing)) {
      ++entries;
      EXPECT_EQ(entry->d_type, DT_UNKNOWN) << entry->d_name;
    }
    ::closedir(listing);
    EXPECT_EQ(entries, 3);  // ".", ".." and "d"
  }
  const RefusalCase cases[] = {
      {"an own link three folders down",
       [](Trees& t) {
         fs::create_directories(t.shared / "原文件备份" / "a" / "b");
         fs::create_directory_symlink(t.mine, t.shared / "原文件备份" / "a" / "b" / "c");
       },
       false, "原文件备份/a/b/c", TreeRefusal::kLinkToFolder, "private", false},
      {"another user's folder deep in an own tree", [](Trees& t) { t.TheirFolder(t.shared / "转换结果" / "a" / "b"); },
       false, "转换结果/a/b", TreeRefusal::kOthersFolder, "", true},
  };
  for (const RefusalCase& c : cases) Check(c);
}

}  // namespace
