// A batch through the real window on a played share whose close of a written
// file fails (rclone's mount without its cache answers ENOENT for a file the
// server hides, EIO for one it never got whole): such a file failed, and the
// summary counts and names it; the original stays whole where it was, and
// nothing is moved, kept or left behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "batch_tree_runs.h"
#include "batch_window_fixture.h"
#include "played_file_system.h"
#include "platform/file_system_ops.h"

namespace fs = std::filesystem;

namespace {

using BatchOnFailingCloses = qzu_test::BatchWindowFixture;

// The texts of the tree as they were laid out, by relative path.
std::map<std::string, std::string> OriginalTexts() {
  std::map<std::string, std::string> files;
  for (const qzu_test::TreeText& t : qzu_test::kTreeTexts) files[t.path] = t.bytes;
  return files;
}

TEST_F(BatchOnFailingCloses, AFileWhoseCloseFailsIsCountedFailedAndNamedAndNothingMoves) {
  struct Case {
    const char* name;
    bool newLocation, deleteOriginal;
    // Whether the close of a file written in the backup tree fails; the
    // close of every other written file fails.
    bool backupCloseFails;
  };
  const Case cases[] = {
      {"新位置保存", true, false, true},
      {"in place, the result's close fails after its backup copy was made", false, false, false},
      {"in place, the backup copy's close fails", false, false, true},
      {"新位置保存, 删除原文件", true, true, true},
  };
  window->WalkSubfoldersCheck.SetButtonChecked(1);
  int run = 0;
  for (const qzu_test::PlayedShareAnswers& share : qzu_test::kPlayedShares) {
    for (const Case& c : cases) {
      for (const int error : {ENOENT, EIO}) {
        SCOPED_TRACE(std::string(share.name) + ", " + c.name + ", " + std::strerror(error));
        qzu_test::PlayedShare played(share);
        const fs::path root = tree.path() / std::to_string(++run);
        qzu_test::LayOutTexts(root);
        int backupCloses = 0;
        SetCloseFailedForTests([&c, &backupCloses, error](int fd) {
          const bool inBackup = qzu_test::PathOfDescriptor(fd).find("/原文件备份/") != std::string::npos;
          backupCloses += inBackup;
          return !inBackup || c.backupCloseFails ? error : 0;
        });
        window->SaveToNewLocationCheck.SetButtonChecked(c.newLocation ? 1 : 0);
        window->DeleteOriginalCheck.SetButtonChecked(c.deleteOriginal ? 1 : 0);
        hooks.boxes.clear();
        chosen = qzu_test::W(root);
        Click(window->BatchEncodeButton);
        SetCloseFailedForTests(nullptr);

        // In place each original was copied into the backup tree (a share
        // without second names; a file without a name dropped for a named
        // temporary closes too), and that copy went again.
        if (c.newLocation) EXPECT_EQ(backupCloses, 0);
        else EXPECT_GE(backupCloses, 4);
        // Each original whole at its path; no result, backup or temporary.
        EXPECT_EQ(qzu_test::FilesBelow(root), OriginalTexts());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        const CWString& summary = hooks.boxes[0].text;
        EXPECT_EQ(summary.Str().rfind(u"已转换 0 个！失败 4 个！用时 ", 0), 0u) << summary.ToUtf8();
        // Nothing else: none skipped, none said to have stayed where it was to leave.
        const std::u16string& text = summary.Str();
        EXPECT_EQ(CWString(text.substr(text.find(u"\r\n"))),
                  u"\r\n失败的文件：\r\n  a.txt\r\n  子目录/b.txt\r\n  子目录/深/c.txt\r\n  子目录/深/d.txt\r\n"
                  u"确定后可以打开转换结果所在目录：" +
                      qzu_test::W(c.newLocation ? root / "转换结果" : root))
            << summary.ToUtf8();
      }
    }
  }
}

}  // namespace
