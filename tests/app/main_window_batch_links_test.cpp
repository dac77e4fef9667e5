// Links in a batch's folder through the real window: another user's link to
// a file outside is named among the failed files and nothing of that file
// reaches the results; the user's own link is converted as any file. Result
// and backup trees that another user made for real, or that hold a link of
// anyone's, stop the batch before its first file; a file named through
// another user's folder link fails, and a folder swapped for a link during
// the walk is not entered: both are named in the summary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/batch_texts.h"
#include "app/batch_tree_clearing.h"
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

// 转换结果 or 原文件备份 made beforehand by another user, as a link (to a
// folder, to a device, to nothing) or for real in the shared folder, or such
// a link or folder several folders down in them, and the user's own link as
// 转换结果: the batch says what it found, where, what a link names and what
// the user can do, and stops before its first file, converting, moving and
// keeping nothing.
TEST_F(BatchLinks, StopsBeforeItsFirstFileWhereItsTreesHoldLinksOrAnotherUsersFolders) {
  using rg_Ombrine_app::TreeRefusal;
  const struct {
    const char* name;
    const char* entry;  // relative to the chosen folder
    const char* target;  // relative to the temporary folder; "" for a real folder of theirs, "own" for an own link
    bool newLocation;
    TreeRefusal refusal;
  } cases[] = {
      {"转换结果, a link", "转换结果", "theirs", true, TreeRefusal::kLinkToFolder},
      {"原文件备份, a link, in place", "原文件备份", "theirs", false, TreeRefusal::kLinkToFolder},
      {"a link under 转换结果", "转换结果/sub", "theirs", true, TreeRefusal::kLinkToFolder},
      {"a link three folders down", "原文件备份/a/b/c", "theirs", false, TreeRefusal::kLinkToFolder},
      {"a dangling link", "转换结果", "gone", true, TreeRefusal::kLinkToNothing},
      {"a link to a device", "原文件备份", "/dev/null", false, TreeRefusal::kLinkToSpecialFile},
      {"原文件备份, their folder, in place", "原文件备份", "", false, TreeRefusal::kOthersFolder},
      {"转换结果, their folder", "转换结果", "", true, TreeRefusal::kOthersFolder},
      {"their folder deeper", "转换结果/a/b", "", true, TreeRefusal::kOthersFolder},
      {"the user's own link as 转换结果", "转换结果", "own", true, TreeRefusal::kLinkToFolder},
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
    const fs::path entry = t / fs::u8path(c.entry);
    fs::create_directories(entry.parent_path());
    const std::string target = c.target;
    const bool own = target == "own";
    fs::path named;  // what the link names
    bool given = qzu_test::GiveToNobody(theirs);
    if (target.empty()) {
      fs::create_directory(entry);
      given = qzu_test::GiveToNobody(entry) && given;
    } else if (own) {
      named = theirs;
      fs::create_directory_symlink(named, entry);
    } else {
      named = target[0] == '/' ? fs::path(target) : place.path() / target;
      given = qzu_test::PlantLink(named, entry) && given;
    }
    if (!given) GTEST_SKIP() << "the process may not give files to another user";
    window->SaveToNewLocationCheck.SetButtonChecked(c.newLocation ? 1 : 0);
    window->WalkSubfoldersCheck.SetButtonChecked(1);
    chosen = W(t);
    Click(window->BatchEncodeButton);

    ASSERT_EQ(hooks.boxes.size(), 1u);
    const CWString& said = hooks.boxes[0].text;
    EXPECT_EQ(said,
              rg_Ombrine_app::BatchRefusedTreeText({W(entry), c.refusal, named.empty() ? CWString() : W(named), !own},
                                                   rg_Ombrine_app::ClearingOf(W(entry), W(t))));
    EXPECT_EQ(hooks.boxes[0].caption, CWString(u"信息:"));
    EXPECT_EQ(hooks.boxes[0].style, rg_Ombrine_app::kBatchNoticeStyle);
    // The box names the entry, what a link names, and a way out.
    EXPECT_NE(said.Find(W(entry).View()), -1) << said.ToUtf8();
    if (!named.empty()) {
      EXPECT_NE(said.Find((u"：" + W(named) + u"）").View()), -1) << said.ToUtf8();
    }
    // Root may take anything out of the way: a new name takes the trees
    // themselves out, while deeper only removing a link, or renaming the
    // tree that holds a folder, does.
    const bool top = std::string(c.entry).find('/') == std::string::npos;
    const char16_t* remedy = target.empty() ? (top ? u"可以把这个文件夹改名" : u"“转换结果”文件夹整个改名")
                                            : (top ? u"可以删除或改名这个链接" : u"可以删除这个链接");
    EXPECT_NE(said.Find(remedy), -1) << said.ToUtf8();
    EXPECT_EQ(said.Find(u"整个移到别处"), -1) << said.ToUtf8();
    EXPECT_EQ(qzu_test::ReadFileText(t / "a.txt"), Gbk(kBatchText));
    EXPECT_EQ(qzu_test::ReadFileText(t / "sub" / "b.txt"), Gbk(kBatchText));
    EXPECT_TRUE(fs::is_empty(theirs));
    if (target.empty()) {
      EXPECT_TRUE(fs::is_empty(entry));
    }
    EXPECT_FALSE(fs::exists(t / (c.newLocation ? "原文件备份" : "转换结果")));
    EXPECT_EQ(window->ConvertedCount, 0);
    EXPECT_EQ(window->BatchEncodeButton.GetButtonText(), CWString(u"批量转码"));
  }
  // The box names what it found: a folder, or a link and what it leads to.
  using rg_Ombrine_app::BatchRefusedTreeText;
  const CWString folder = u"/T/原文件备份";
  const rg_Ombrine_app::TreeEntryClearing unknown;
  EXPECT_NE(
      BatchRefusedTreeText({folder, TreeRefusal::kOthersFolder, CWString(), true}, unknown).Find(u"文件夹属于其他用户"),
      -1);
  EXPECT_NE(BatchRefusedTreeText({folder, TreeRefusal::kLinkToFolder, u"/x", true}, unknown)
                .Find(u"其他用户放置的链接（指向一个文件夹：/x）"),
            -1);
  EXPECT_NE(BatchRefusedTreeText({folder, TreeRefusal::kLinkToFolder, u"/x", false}, unknown)
                .Find(u"您自己放置的链接（指向一个文件夹：/x）"),
            -1);
  EXPECT_NE(BatchRefusedTreeText({folder, TreeRefusal::kLinkToSpecialFile, u"/dev/null", true}, unknown)
                .Find(u"链接（指向设备"),
            -1);
  EXPECT_NE(BatchRefusedTreeText({folder, TreeRefusal::kLinkToNothing, u"gone", false}, unknown)
                .Find(u"不存在或无法查看：gone"),
            -1);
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
