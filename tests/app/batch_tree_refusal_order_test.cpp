// The check before a batch's first file finds another user's folder in the
// result and backup trees wherever the folder listing gives it: before the
// user's own folders and files as well as after them, at the top of a tree
// and deep in it.
#include <dirent.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/batch_tree_refusal.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The last name the listing of `folder` gives.
std::string LastListedIn(const fs::path& folder) {
  std::string last;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return last;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") last = name;
  }
  ::closedir(listing);
  return last;
}

TEST(BatchTreeCheck, FindsAnotherUsersFolderWhereverTheListingPutsIt) {
  const struct {
    const char* name;
    const char* folder;  // below the batch root, where the other user's folder stands among the user's own
  } cases[] = {
      {"at the top of 转换结果", "转换结果"},
      {"deep in 原文件备份", "原文件备份/a/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::TempDir dir;
    const fs::path root = dir.path() / "T";
    qzu_test::MakeSharedFolder(root);
    const fs::path folder = root / fs::u8path(c.folder), theirs = folder / "theirs";
    fs::create_directories(theirs);
    if (!qzu_test::GiveToNobody(theirs)) GTEST_SKIP() << "the process may not give files to another user";
    // The user's own folders and files beside it, until the listing gives
    // at least one of them after it.
    for (int n = 0; n < 8 || (n < 200 && LastListedIn(folder) == "theirs"); ++n) {
      fs::create_directory(folder / ("own" + std::to_string(n)));
      qzu_test::WriteFileText(folder / ("own" + std::to_string(n) + ".txt"), "own");
    }
    ASSERT_NE(LastListedIn(folder), "theirs");
    const rg_Ombrine_app::RefusedTreeEntry found =
        rg_Ombrine_app::RefusedInBatchTrees(CWString::FromSystemPath(root.string()));
    EXPECT_EQ(found.refusal, rg_Ombrine_app::TreeRefusal::kOthersFolder);
    EXPECT_EQ(found.path, CWString::FromSystemPath(theirs.string()));
  }
}

}  // namespace
