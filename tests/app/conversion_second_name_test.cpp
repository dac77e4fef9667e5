// A file at the backup's name that has a second name: the backup already kept
// only where that second name is the source itself (what a run cut short
// leaves), never where someone gave a file of the user's another name there,
// as they could then write into the only copy of the original.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "app/conversion_core.h"
#include "conversion_fakes.h"
#include "test_support.h"
#include "textlib/file_backup.h"
#include "textlib/file_ownership.h"

using namespace rg_Ombrine_app;
namespace fs = std::filesystem;

namespace {

// Every regular file below `root` by relative path, with its bytes.
std::map<std::string, std::string> BytesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file() && !it->is_symlink())
      files[it->path().lexically_relative(root).string()] = qzu_test::ReadFileText(it->path());
  return files;
}

ino_t InodeAt(const fs::path& p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Another user hard-links a file of the user's own, with the original's very
// bytes, at the backup's name: the in-place run keeps the original under a
// numbered name beside it and leaves their file alone. The same where the
// file system shows one owner for every file (played: all is nobody's, and so
// reads the file the owner probe makes): the owner is waived there, the
// single name is not.
TEST(SecondNameAtTheBackup, IsNoBackupUnlessItIsTheSourceItself) {
  const std::string gbk = qzu_test::kChineseInGbk, utf8 = qzu_test::kChineseInUtf8;
  for (const bool oneOwner : {false, true}) {
    SCOPED_TRACE(oneOwner ? "one owner for every file" : "an ordinary file system");
    qzu_test::Batch b;
    b.options.outputCharsetIndex = 2;
    b.options.stripBom = true;
    qzu_test::WriteFileText(b.At("a.txt"), gbk);
    qzu_test::WriteFileText(b.At("elsewhere/theirs.txt"), gbk);
    fs::create_directories(b.At("原文件备份"));
    fs::create_hard_link(b.At("elsewhere/theirs.txt"), b.At("原文件备份/a.txt"));
    if (oneOwner) {
      bool given = ::lchown(b.dir.path().c_str(), qzu_test::kNobody, qzu_test::kNobody) == 0;
      for (auto it = fs::recursive_directory_iterator(b.dir.path()); it != fs::recursive_directory_iterator(); ++it)
        given = ::lchown(it->path().c_str(), qzu_test::kNobody, qzu_test::kNobody) == 0 && given;
      // Such a file system shows every folder with one mode too.
      for (const fs::path& folder : {b.dir.path(), b.At("elsewhere"), b.At("原文件备份")})
        given = ::chmod(folder.c_str(), 0755) == 0 && given;
      if (!given) GTEST_SKIP() << "the process may not give files away";
      SetOwnerOfNewFilesForTests(qzu_test::kNobody);
    }
    const CWString result = b.Convert(b.At("a.txt"));
    SetOwnerOfNewFilesForTests(-1);
    EXPECT_EQ(result, CWString(u"1"));
    const std::map<std::string, std::string> expected = {{"a.txt", utf8},
                                                         {"elsewhere/theirs.txt", gbk},
                                                         {"原文件备份/a.txt", gbk},
                                                         {"原文件备份/a (2).txt", gbk}};
    EXPECT_EQ(BytesBelow(b.dir.path()), expected);
    EXPECT_EQ(InodeAt(b.At("原文件备份/a.txt")), InodeAt(b.At("elsewhere/theirs.txt")));
    EXPECT_EQ(fs::hard_link_count(b.At("原文件备份/a (2).txt")), 1u);
  }
}

// A user who is not root converts, in a folder of theirs, a file another user
// owns and lets them write. A run cut short after keeping it left the backup
// as a second name of that very file; the run made again takes it as kept,
// whoever owns it, and adds no numbered copy.
TEST(SecondNameAtTheBackup, ARunCutShortOverAnotherUsersFileKeepsItOnce) {
  const std::string gbk = qzu_test::kChineseInGbk, utf8 = qzu_test::kChineseInUtf8;
  qzu_test::TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const fs::path w = dir.path() / "W";
  qzu_test::WriteFileText(w / "a.txt", gbk);
  ::chmod((w / "a.txt").c_str(), 0666);
  if (::chown(w.c_str(), qzu_test::kSomeoneElse, qzu_test::kSomeoneElse) != 0 ||
      ::chown((w / "a.txt").c_str(), qzu_test::kNobody, qzu_test::kNobody) != 0)
    GTEST_SKIP() << "the process may not give files away";
  const auto convertAgain = [&]() -> std::string {
    const fs::path source = w / "a.txt", backup = w / "原文件备份" / "a.txt";
    // What the run cut short left: the source kept as a second name.
    const CWString kept = KeepCopyOf(CWString::FromSystemPath(source.string()),
                                     CWString::FromSystemPath(backup.string()), true);
    if (kept != CWString::FromSystemPath(backup.string()) || InodeAt(backup) != InodeAt(source))
      return "no second name was kept for the cut-short run; ";
    qzu_test::CoreRig rig;
    rig.batchRoot = CWString::FromSystemPath(w.string());
    rig.options.outputCharsetIndex = 2;
    rig.options.stripBom = true;
    CWString text, result;
    rig.core.ConvertOne(result, CWString::FromSystemPath(source.string()), 1, 1, text, false);
    std::string wrong;
    if (result != CWString(u"1")) wrong += "result " + result.ToUtf8() + "; ";
    const std::map<std::string, std::string> files = BytesBelow(w);
    const std::map<std::string, std::string> expected = {{"a.txt", utf8}, {"原文件备份/a.txt", gbk}};
    if (files != expected) {
      wrong += "the tree holds:";
      for (const auto& [name, bytes] : files) wrong += " " + name + (bytes == gbk ? " (original)" : "");
      wrong += "; ";
    }
    return wrong;
  };
  const std::optional<std::string> said = qzu_test::RunAsUser(qzu_test::kSomeoneElse, convertAgain);
  if (!said) GTEST_SKIP() << "the process may not become another user";
  EXPECT_EQ(*said, "");
}

}  // namespace
