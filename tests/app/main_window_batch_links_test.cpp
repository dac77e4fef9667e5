// Links in a batch's folder through the real window: another user's link to
// a file outside is named among the failed files and nothing of that file
// reaches the results; the user's own link is converted as any file. Result
// and backup trees that another user made as links stop the batch before
// its first file; a file named through another user's folder link fails, and
// a folder swapped for a link during the walk is not entered: both are named
// in the summary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/batch_texts.h"
#include "batch_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using qzu_test::Gbk;
using qzu_test::kBatchText;
using qzu_test::MakeGbkFile;
using qzu_test::Utf8Result;
using qzu_test::W;

using BatchLinks = qzu_test::BatchWindowFixture;

TEST_F(BatchLinks, AnotherUsersLinkToAFileOutsideIsNamedAsFailedAndNotRead) {
  const fs::path outside = tree.path() / "outside" / "shadow.txt";
  MakeGbkFile(outside);
  const fs::path r = tree.path() / "R";
  MakeGbkFile(r / "plain.txt");
  fs::create_symlink(outside, r / "own.txt");
  fs::create_symlink("../outside/shadow.txt", r / "planted.txt");
  if (::lchown((r / "planted.txt").c_str(), 12345, 12345) != 0)
    GTEST_SKIP() << "the process may not give files to another user";
  window->SaveToNewLocationCheck.SetButtonChecked(1);
  chosen = W(r);
  Click(window->BatchEncodeButton);

  EXPECT_EQ(qzu_test::ReadFileText(r / "转换结果" / "plain.txt"), Utf8Result());
  EXPECT_EQ(qzu_test::ReadFileText(r / "转换结果" / "own.txt"), Utf8Result());
  EXPECT_FALSE(fs::exists(fs::symlink_status(r / "转换结果" / "planted.txt")));
  EXPECT_EQ(qzu_test::ReadFileText(outside), Gbk(kBatchText));
  EXPECT_TRUE(fs::is_symlink(r / "planted.txt"));

  ASSERT_EQ(hooks.boxes.size(), 1u);
  const std::u16string summary = hooks.boxes[0].text.Str();
  EXPECT_EQ(summary.rfind(u"已转换 2 个！失败 1 个！", 0), 0u) << hooks.boxes[0].text.ToUtf8();
  EXPECT_NE(summary.find(u"失败的文件：\r\n  planted.txt\r\n"), std::u16string::npos) << hooks.boxes[0].text.ToUtf8();
}

// 转换结果 or 原文件备份 made beforehand as a link to another user's folder,
// or a folder under them made so: the batch says which and stops before its
// first file, converting, moving and keeping nothing. The user's own link to
// another folder takes the results.
TEST_F(BatchLinks, StopsBeforeItsFirstFileWhereItsTreesAreAnotherUsersLinks) {
  const struct {
    const char* name;
    const char* link;  // relative to the chosen folder
    bool planted;
    bool newLocation;
  } cases[] = {
      {"转换结果", "转换结果", true, true},
      {"原文件备份, in place", "原文件备份", true, false},
      {"a folder under 转换结果", "转换结果/sub", true, true},
      {"the user's own 转换结果", "转换结果", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hooks.boxes.clear();
    qzu_test::TempDir place;
    const fs::path t = place.path() / "T";
    const fs::path theirs = place.path() / "theirs";
    qzu_test::MakeSharedFolder(t);
    fs::create_directories(theirs);
    MakeGbkFile(t / "a.txt");
    MakeGbkFile(t / "sub" / "b.txt");
    const fs::path link = t / fs::u8path(c.link);
    fs::create_directories(link.parent_path());
    if (c.planted) {
      if (!qzu_test::GiveToNobody(theirs) || !qzu_test::PlantLink(theirs, link))
        GTEST_SKIP() << "the process may not give files to another user";
    } else {
      fs::create_directory_symlink(theirs, link);
    }
    window->SaveToNewLocationCheck.SetButtonChecked(c.newLocation ? 1 : 0);
    window->WalkSubfoldersCheck.SetButtonChecked(1);
    chosen = W(t);
    Click(window->BatchEncodeButton);

    ASSERT_EQ(hooks.boxes.size(), 1u);
    if (!c.planted) {
      EXPECT_EQ(hooks.boxes[0].text.Str().rfind(u"已转换 2 个！", 0), 0u) << hooks.boxes[0].text.ToUtf8();
      EXPECT_EQ(qzu_test::ReadFileText(theirs / "a.txt"), Utf8Result());
      EXPECT_EQ(qzu_test::ReadFileText(theirs / "sub" / "b.txt"), Utf8Result());
      continue;
    }
    EXPECT_EQ(hooks.boxes[0].text, rg_Ombrine_app::BatchRefusedLinkText(W(link)));
    EXPECT_EQ(hooks.boxes[0].caption, CWString(u"信息:"));
    EXPECT_EQ(hooks.boxes[0].style, rg_Ombrine_app::kBatchNoticeStyle);
    EXPECT_EQ(qzu_test::ReadFileText(t / "a.txt"), Gbk(kBatchText));
    EXPECT_EQ(qzu_test::ReadFileText(t / "sub" / "b.txt"), Gbk(kBatchText));
    EXPECT_TRUE(fs::is_empty(theirs));
    EXPECT_FALSE(fs::exists(t / (c.newLocation ? "原文件备份" : "转换结果")));
    EXPECT_EQ(window->ConvertedCount, 0);
    EXPECT_EQ(window->BatchEncodeButton.GetButtonText(), CWString(u"批量转码"));
  }
}

// A dropped file named through another user's folder link fails and is
// named; one through the user's own link converts. A folder swapped for
// another user's link between its listing and its entering is not entered,
// and is named as a folder that could not be read; what the link leads to
// is left alone.
TEST_F(BatchLinks, WhatLiesBehindAnotherUsersFolderLinksIsNamedAndLeftAlone) {
  const fs::path t = tree.path() / "T";
  const fs::path theirs = tree.path() / "theirs";
  qzu_test::MakeSharedFolder(t);
  MakeGbkFile(theirs / "x" / "s.txt");
  fs::create_directories(t / "sub");
  fs::create_directory_symlink(theirs, t / "sub" / "own");
  if (!qzu_test::PlantLink(theirs, t / "sub" / "lnk")) GTEST_SKIP() << "the process may not give files to another user";
  window->SaveToNewLocationCheck.SetButtonChecked(1);
  DropOn(window->BatchEncodeButton, {t / "sub" / "own" / "x" / "s.txt", t / "sub" / "lnk" / "x" / "s.txt"});
  ASSERT_EQ(hooks.boxes.size(), 1u);
  const std::u16string dropped = hooks.boxes[0].text.Str();
  EXPECT_EQ(dropped.rfind(u"已转换 1 个！失败 1 个！", 0), 0u) << hooks.boxes[0].text.ToUtf8();
  EXPECT_NE(dropped.find(u"失败的文件：\r\n  " + W(t / "sub" / "lnk" / "x" / "s.txt").Str() + u"\r\n"),
            std::u16string::npos)
      << hooks.boxes[0].text.ToUtf8();
  EXPECT_EQ(qzu_test::ReadFileText(t / "sub" / "own" / "x" / "转换结果" / "s.txt"), Utf8Result());
  EXPECT_EQ(qzu_test::ReadFileText(theirs / "x" / "s.txt"), Gbk(kBatchText));
  EXPECT_FALSE(fs::exists(t / "sub" / "lnk" / "x" / "原文件备份"));

  const fs::path r = t / "R";
  MakeGbkFile(r / "a.txt");
  MakeGbkFile(r / "d" / "f.txt");
  window->WalkSubfoldersCheck.SetButtonChecked(1);
  bool swapped = false;
  // The batch root is set once the walk has listed the chosen folder, before
  // any of its sub-folders is entered.
  hooks.onPump = [&](int) {
    if (swapped || window->BatchRoot.IsEmpty()) return;
    swapped = true;
    fs::rename(r / "d", r / "moved");
    qzu_test::PlantLink(theirs / "x", r / "d");
  };
  chosen = W(r);
  Click(window->BatchEncodeButton);
  hooks.onPump = nullptr;
  ASSERT_TRUE(swapped);
  ASSERT_EQ(hooks.boxes.size(), 2u);
  const std::u16string walked = hooks.boxes[1].text.Str();
  EXPECT_EQ(walked.rfind(u"已转换 1 个！无法读取的文件夹 1 个！", 0), 0u) << hooks.boxes[1].text.ToUtf8();
  EXPECT_NE(walked.find(u"\r\n无法读取的文件夹：\r\n  d\r\n"), std::u16string::npos) << hooks.boxes[1].text.ToUtf8();
  EXPECT_EQ(qzu_test::ReadFileText(r / "转换结果" / "a.txt"), Utf8Result());
  EXPECT_FALSE(fs::exists(r / "转换结果" / "d"));
  EXPECT_EQ(qzu_test::ReadFileText(theirs / "x" / "s.txt"), Gbk(kBatchText));
}

}  // namespace
