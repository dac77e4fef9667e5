// The result and backup trees keep private what the tree being converted
// keeps private: each folder the conversion core makes there takes the
// permission bits of the folder it mirrors, less the umask, as cp -r makes
// it; and a file another user put there is never taken for the user's own
// backup or result, whatever bytes it holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "app/conversion_core.h"
#include "conversion_fakes.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

CWString TreePath(const fs::path& p) { return CWString::FromSystemPath(p.string()); }

// A batch over the folder W under a temporary folder, from GBK to UTF-8.
struct PrivacyTree : qzu_test::CoreRig {
  qzu_test::TempDir dir;
  const fs::path w = dir.path() / "W";

  PrivacyTree() {
    fs::create_directories(w);
    batchRoot = TreePath(w);
    options.outputCharsetIndex = 2;  // to UTF-8
    options.stripBom = true;
  }
  CWString Convert(const char* relative) {
    CWString text, result;
    core.ConvertOne(result, TreePath(w / fs::u8path(relative)), 1, 1, text, false);
    return result;
  }
};

void Folder(const fs::path& p, mode_t mode) {
  fs::create_directories(p);
  ::chmod(p.c_str(), mode);
}

TEST(TreePrivacy, EachFolderMadeInTheTreesTakesTheModeOfTheFolderItMirrors) {
  struct Case {
    const char* name;
    mode_t umask;
    bool newLocation, deleteOriginal;
    std::function<void(const fs::path& w)> make;
    const char* file;                       // relative to W
    std::map<std::string, unsigned> modes;  // relative to W
  };
  const Case cases[] = {
      {"a private folder's results",
       022,
       true,
       false,
       [](const fs::path& w) { Folder(w / "private", 0700); },
       "private/p.txt",
       {{"转换结果", 0755}, {"转换结果/private", 0700}}},
      {"a private folder's backups, in place",
       022,
       false,
       false,
       [](const fs::path& w) { Folder(w / "private", 0700); },
       "private/p.txt",
       {{"原文件备份", 0755}, {"原文件备份/private", 0700}}},
      {"both trees, 删除原文件",
       022,
       true,
       true,
       [](const fs::path& w) { Folder(w / "private", 0700); },
       "private/p.txt",
       {{"转换结果/private", 0700}, {"原文件备份/private", 0700}}},
      {"an open folder inside a private one, under umask 077",
       077,
       true,
       false,
       [](const fs::path& w) {
         Folder(w / "private", 0700);
         Folder(w / "private" / "open", 0755);
       },
       "private/open/p.txt",
       {{"转换结果", 0700}, {"转换结果/private", 0700}, {"转换结果/private/open", 0700}}},
      // A team tree of a shared group: the group may write the tree, not the
      // user's own folder in it; nor its backups.
      {"a setgid team tree, in place",
       002,
       false,
       false,
       [](const fs::path& w) {
         ::chown(w.c_str(), 0, qzu_test::kSomeoneElse);
         ::chmod(w.c_str(), 02775);
         Folder(w / "mine", 02755);
       },
       "mine/a.txt",
       {{"原文件备份", 02775}, {"原文件备份/mine", 02755}}},
      {"a folder that was there keeps its mode",
       022,
       true,
       false,
       [](const fs::path& w) {
         Folder(w / "private", 0700);
         Folder(w / "转换结果", 0750);
       },
       "private/p.txt",
       {{"转换结果", 0750}, {"转换结果/private", 0700}}},
      // An earlier result of other bytes is kept in 原文件备份/转换结果.
      {"the backup of an earlier result",
       022,
       true,
       false,
       [](const fs::path& w) {
         Folder(w / "private", 0700);
         qzu_test::WriteFileText(w / "转换结果" / "private" / "p.txt", "earlier");
         ::chmod((w / "转换结果").c_str(), 0711);
         ::chmod((w / "转换结果" / "private").c_str(), 0700);
       },
       "private/p.txt",
       {{"原文件备份", 0755}, {"原文件备份/转换结果", 0711}, {"原文件备份/转换结果/private", 0700}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivacyTree t;
    ::chmod(t.w.c_str(), 0755);
    c.make(t.w);
    qzu_test::WriteFileText(t.w / fs::u8path(c.file), qzu_test::kChineseInGbk);
    ::chmod((t.w / fs::u8path(c.file)).c_str(), 0644);
    t.options.saveToNewLocation = c.newLocation;
    t.options.deleteOriginal = c.deleteOriginal;
    {
      qzu_test::ScopedUmask mask(c.umask);
      ASSERT_EQ(t.Convert(c.file), CWString(u"1"));
    }
    for (const auto& [folder, mode] : c.modes) {
      SCOPED_TRACE(folder);
      EXPECT_EQ(qzu_test::OctalModeOf(t.w / fs::u8path(folder)), qzu_test::OctalBits(mode));
    }
  }
}

// What a file holds and whose it is.
using Owned = std::pair<std::string, unsigned>;

std::map<std::string, Owned> FilesWithOwners(const fs::path& root) {
  std::map<std::string, Owned> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    struct stat st {};
    ::lstat(it->path().c_str(), &st);
    files[it->path().lexically_relative(root).string()] = {qzu_test::ReadFileText(it->path()), st.st_uid};
  }
  return files;
}

// A copy with the source's bytes or with the result's that another user put
// in the trees (which they may write, as a team's group may) is neither the
// backup already kept nor the result already written: the original gets a
// backup of the user's own beside it and is moved there, never deleted for
// their copy; their result is kept and replaced by the user's. The user's
// own copies are taken as they always were.
TEST(TreePrivacy, AnotherUsersCopyIsNeitherTheBackupKeptNorTheResultWritten) {
  const unsigned me = ::geteuid();
  const unsigned them = qzu_test::kNobody;
  const std::string gbk = qzu_test::kChineseInGbk, utf8 = qzu_test::kChineseInUtf8;
  struct Case {
    const char* name;
    bool newLocation, deleteOriginal;
    const char* copy;   // relative to W
    bool copyIsResult;  // the copy holds the result's bytes, else the source's
    bool theirs;
    std::map<std::string, Owned> files;  // relative to W, after the conversion
  };
  const Case cases[] = {
      {"their backup, in place",
       false,
       false,
       "原文件备份/sub/a.txt",
       false,
       true,
       {{"sub/a.txt", {utf8, me}}, {"原文件备份/sub/a.txt", {gbk, them}}, {"原文件备份/sub/a (2).txt", {gbk, me}}}},
      {"their backup, 删除原文件",
       true,
       true,
       "原文件备份/sub/a.txt",
       false,
       true,
       {{"转换结果/sub/a.txt", {utf8, me}},
        {"原文件备份/sub/a.txt", {gbk, them}},
        {"原文件备份/sub/a (2).txt", {gbk, me}}}},
      {"their result",
       true,
       false,
       "转换结果/sub/a.txt",
       true,
       true,
       {{"sub/a.txt", {gbk, me}}, {"转换结果/sub/a.txt", {utf8, me}}, {"原文件备份/转换结果/sub/a.txt", {utf8, them}}}},
      {"an own backup, in place",
       false,
       false,
       "原文件备份/sub/a.txt",
       false,
       false,
       {{"sub/a.txt", {utf8, me}}, {"原文件备份/sub/a.txt", {gbk, me}}}},
      {"an own backup, 删除原文件",
       true,
       true,
       "原文件备份/sub/a.txt",
       false,
       false,
       {{"转换结果/sub/a.txt", {utf8, me}}, {"原文件备份/sub/a.txt", {gbk, me}}}},
      {"an own result",
       true,
       false,
       "转换结果/sub/a.txt",
       true,
       false,
       {{"sub/a.txt", {gbk, me}}, {"转换结果/sub/a.txt", {utf8, me}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrivacyTree t;
    qzu_test::WriteFileText(t.w / "sub" / "a.txt", gbk);
    const fs::path copy = t.w / fs::u8path(c.copy);
    qzu_test::WriteFileText(copy, c.copyIsResult ? utf8 : gbk);
    // Their folder's writes are let in by its mode, as a group's would be.
    ::chmod(copy.parent_path().c_str(), 0777);
    if (c.theirs && !qzu_test::GiveToNobody(copy)) GTEST_SKIP() << "the process may not give files away";
    t.options.saveToNewLocation = c.newLocation;
    t.options.deleteOriginal = c.deleteOriginal;
    EXPECT_EQ(t.Convert("sub/a.txt"), CWString(u"1"));
    EXPECT_EQ(FilesWithOwners(t.w), c.files);
    EXPECT_FALSE(t.core.SourceStayed());
  }
}

}  // namespace
