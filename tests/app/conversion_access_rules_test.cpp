// What a batch writes gives nobody more than its source gave them: entries of
// an ACL that keep a user or a group out go along with the result or the
// mirrored folder; where the source's group cannot be given, neither the
// group the entry ends up in nor everyone else gets more than every entry of
// the source gives; the owner and the group stay where the writer may give
// them. A folder in the result or backup tree that belongs to someone other
// than the owner of the folder it mirrors takes nothing, and the check before
// the first file names it. Runs made again add nothing where the results and
// backups found belong to the source's owner. Each user tries the trees in a
// child process of their own (see team_trees.h).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

struct AccessCase {
  const char* name;
  mode_t umask;
  unsigned converter;  // who converts: root (0) or a user
  bool newLocation, deleteOriginal;
  const char* file;                                                   // relative to W, a GBK text
  std::function<bool(const fs::path& w, const fs::path& file)> make;  // owners, modes, ACLs; the file is there
  std::vector<Attempt> refused;                                       // what must fail afterwards
  std::vector<Attempt> allowed;                                       // and what must still go through
  std::vector<std::pair<const char*, const char*>> modes = {};        // paths below W and their bits
};

void CheckAccessCase(const AccessCase& c) {
  SCOPED_TRACE(c.name);
  qzu_test::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const fs::path w = dir.path() / "W";
  const fs::path source = w / fs::u8path(c.file);
  qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
  if (!c.make(w, source)) GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
  qzu_test::ScopedUmask mask(c.umask);
  if (c.converter != 0) {
    const std::optional<std::string> said =
        qzu_team::ConvertAs(c.converter, w, source, c.newLocation, c.deleteOriginal);
    if (!said) GTEST_SKIP() << "the process may not become another user";
    ASSERT_EQ(*said, "");
  } else {
    ASSERT_EQ(qzu_team::ConvertIn(w, source, c.newLocation, c.deleteOriginal), "1");
  }
  EXPECT_EQ(AttemptsMade(w, c.refused), "");
  for (const Attempt& a : c.refused) EXPECT_TRUE(fs::exists(w / fs::u8path(a.path))) << a.path;
  EXPECT_EQ(AttemptsMade(w, c.allowed), qzu_team::AllMade(c.allowed));
  for (const auto& [path, bits] : c.modes) EXPECT_EQ(qzu_team::ModeText(w / fs::u8path(path)), bits) << path;
}

// W of root in the group `wGroup`; the folder of the case's file, and the
// file itself, of `owner` in the groups and with the modes given; then the
// ACL entries `acl`, where given, set on the file or on its folder.
std::function<bool(const fs::path&, const fs::path&)> TeamTree(unsigned wGroup, mode_t wMode, unsigned owner,
                                                               unsigned folderGroup, mode_t folderMode,
                                                               unsigned fileGroup, mode_t fileMode,
                                                               const std::string& acl = "", bool aclOnFolder = false) {
  return [=](const fs::path& w, const fs::path& file) {
    GiveTo(w, 0, wGroup, wMode);
    GiveTo(file.parent_path(), owner, folderGroup, folderMode);
    GiveTo(file, owner, fileGroup, fileMode);
    return acl.empty() || SetFacl("-m " + acl, aclOnFolder ? file.parent_path() : file);
  };
}

TEST(AccessRules, NoOneGetsMoreOfWhatABatchWritesThanTheSourceGaveThem) {
  const std::string keepsNamedOut = "u:" + qzu_team::IdText(kNamed) + ":---";
  const AccessCase cases[] = {
      // An ACL whose named entries only take away goes along too.
      {"a 644 file that keeps a named user out, into the result tree by root",
       022,
       0,
       true,
       false,
       "p/a.txt",
       TeamTree(0, 0755, kMember, kTeam, 0755, kTeam, 0644, keepsNamedOut),
       {{kNamed, Try::kRead, "转换结果/p/a.txt"}},
       {{kSecretMember, Try::kRead, "转换结果/p/a.txt"}}},
      {"a 644 file that keeps a named user out, in place by a member under umask 077",
       077,
       kConverter,
       false,
       false,
       "q/b.txt",
       TeamTree(kTeam, 02775, kConverter, kTeam, 02775, kTeam, 0644, keepsNamedOut),
       {{kNamed, Try::kRead, "q/b.txt"}, {kNamed, Try::kRead, "原文件备份/q/b.txt"}},
       {{kMember, Try::kRead, "q/b.txt"}}},
      {"a 666 file that keeps a named user out, in place by a member",
       002,
       kConverter,
       false,
       false,
       "q/c.txt",
       TeamTree(kTeam, 02775, kConverter, kTeam, 02775, kTeam, 0666, keepsNamedOut),
       {{kNamed, Try::kRead, "q/c.txt"}, {kNamed, Try::kWrite, "q/c.txt"}},
       {{kMember, Try::kWrite, "q/c.txt"}}},
      // Another member's file of the team's group: the group is kept, and
      // with it the ACL, though the owner is not.
      {"a 664 file of another member that keeps a named user out, into the result tree by a member", 002, kConverter,
       true, false, "q/m.txt", TeamTree(kTeam, 02775, kMember, kTeam, 02775, kTeam, 0664, keepsNamedOut),
       {{kNamed, Try::kRead, "转换结果/q/m.txt"}},
       {{kMember, Try::kRead, "转换结果/q/m.txt"}, {kSecretMember, Try::kRead, "转换结果/q/m.txt"}}},
      {"a 755 folder that keeps a named user out, into the result tree by root",
       022,
       0,
       true,
       false,
       "r/d.txt",
       TeamTree(0, 0755, 0, 0, 0755, 0, 0644, keepsNamedOut, true),
       {{kNamed, Try::kRead, "转换结果/r"}, {kNamed, Try::kRead, "转换结果/r/d.txt"}},
       {{kSecretMember, Try::kRead, "转换结果/r/d.txt"}}},
      {"a 755 folder that keeps a named user out, 删除原文件",
       022,
       0,
       true,
       true,
       "r/d.txt",
       TeamTree(0, 0755, 0, 0, 0755, 0, 0644, keepsNamedOut, true),
       {{kNamed, Try::kRead, "原文件备份/r"}, {kNamed, Try::kRead, "原文件备份/r/d.txt"}},
       {{kSecretMember, Try::kRead, "原文件备份/r/d.txt"}}},
      {"a 644 file that keeps a named group out, into the result tree by root",
       022,
       0,
       true,
       false,
       "p/e.txt",
       TeamTree(0, 0755, kMember, kTeam, 0755, kTeam, 0644, "g:" + qzu_team::IdText(kSecret) + ":---"),
       {{kSecretMember, Try::kRead, "转换结果/p/e.txt"}},
       {{kNamed, Try::kRead, "转换结果/p/e.txt"}}},
      // A group the converting member is not in: its members end up among
      // the others of what the member writes.
      {"a 604 file of a group the member is not in, into the result tree",
       002,
       kConverter,
       true,
       false,
       "x/f.txt",
       TeamTree(kTeam, 02775, kMember, kTeam, 02775, kSecret, 0604),
       {{kSecretMember, Try::kRead, "转换结果/x/f.txt"}},
       {},
       {{"转换结果/x/f.txt", "0600"}}},
      {"a 606 file of a group the member is not in, in place",
       002,
       kConverter,
       false,
       false,
       "x/g.txt",
       TeamTree(kTeam, 02775, kMember, kTeam, 02775, kSecret, 0606),
       {{kSecretMember, Try::kRead, "x/g.txt"}, {kSecretMember, Try::kWrite, "x/g.txt"}},
       {}},
      {"a 0705 folder of a group the member is not in, into the result tree",
       002,
       kConverter,
       true,
       false,
       "s/h.txt",
       TeamTree(kTeam, 02775, kMember, kSecret, 0705, kSecret, 0604),
       {{kSecretMember, Try::kRead, "转换结果/s"}},
       {}},
      {"a 0707 folder of a group the member is not in, in place",
       002,
       kConverter,
       false,
       false,
       "t/i.txt",
       TeamTree(kTeam, 02775, kMember, kSecret, 0707, kSecret, 0606),
       {{kSecretMember, Try::kRead, "原文件备份/t"}},
       {}},
      // The owner, the group and the bits where the group is cut.
      {"a file root converts in place stays its owner's to write",
       022,
       0,
       false,
       false,
       "u/j.txt",
       TeamTree(0, 0755, kConverter, kConverter, 0755, kConverter, 0644),
       {},
       {{kConverter, Try::kWrite, "u/j.txt"}}},
      {"a 2770 folder of another group in a set-group-ID tree, into the result tree by root",
       022,
       0,
       true,
       false,
       "v/k.txt",
       TeamTree(kTeam, 02775, 0, kSecret, 02770, kSecret, 0660),
       {},
       {{kSecretMember, Try::kRead, "转换结果/v"}, {kSecretMember, Try::kRead, "转换结果/v/k.txt"}},
       {{"转换结果/v", "2750"}}},
      {"a 0664 file of a group the member is not in, into the result tree",
       002,
       kConverter,
       true,
       false,
       "y/l.txt",
       TeamTree(kTeam, 02775, kMember, kTeam, 02775, kSecret, 0664),
       {},
       {{kMember, Try::kRead, "转换结果/y/l.txt"}},
       {{"转换结果/y/l.txt", "0644"}}},
      // Under umask 022 the mask hides a default ACL's entry that stayed.
      {"a default ACL above that names another user, under umask 002",
       002,
       0,
       false,
       false,
       "g/e.txt",
       [](const fs::path& w, const fs::path&) {
         GiveTo(w, 0, 0, 0755);
         GiveTo(w / "g", 0, 0, 0775);
         return SetFacl("-d -m u:" + qzu_team::IdText(kNamed) + ":rwx", w);
       },
       {{kNamed, Try::kRemove, "原文件备份/g/e.txt"}},
       {{kNamed, Try::kRead, "原文件备份/g/e.txt"}}},
  };
  for (const AccessCase& c : cases) CheckAccessCase(c);
}

// User A (the member) owns the team's root folder and has made the folder
// of B's (the converter's) private folder in a tree before B converts: the
// check before the first file names it, and nothing of B's goes into it, so
// that neither A nor an outsider reads or removes any of it.
TEST(AccessRules, AFolderInTheTreesOfAnotherThanTheOwnerOfWhatItMirrorsTakesNothing) {
  const struct {
    const char* name;
    const char* tree;  // where A made their folders
    bool newLocation, deleteOriginal;
    const char* result;
  } cases[] = {
      {"in place", "原文件备份", false, false, "0"},
      {"into the result tree", "转换结果", true, false, "0"},
      {"删除原文件", "原文件备份", true, true, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const fs::path w = dir.path() / "W";
    const fs::path source = w / "b" / "f.txt";
    const fs::path theirs = w / fs::u8path(c.tree) / "b";
    qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
    fs::create_directories(theirs);
    GiveTo(w, kMember, kTeam, 02775);
    GiveTo(w / "b", kConverter, kTeam, 0700);
    GiveTo(source, kConverter, kTeam, 0644);
    GiveTo(w / fs::u8path(c.tree), kMember, kTeam, 02775);
    GiveTo(theirs, kMember, kTeam, 0777);
    qzu_test::ScopedUmask mask(002);
    const std::optional<std::string> said =
        qzu_team::RefusedThenConvertedAs(kConverter, w, theirs, source, c.newLocation, c.deleteOriginal, c.result);
    if (!said) GTEST_SKIP() << "the process may not become another user";
    EXPECT_EQ(*said, "");
    EXPECT_TRUE(fs::is_empty(theirs));
    EXPECT_EQ(qzu_test::ReadFileText(source), qzu_test::kChineseInGbk);
    std::vector<Attempt> attempts;
    for (const unsigned user : {kMember, kNamed})
      for (const char* path : {"b/f.txt", "转换结果/b/f.txt"})
        for (const Try what : {Try::kRead, Try::kRemove}) attempts.push_back({user, what, path});
    EXPECT_EQ(AttemptsMade(w, attempts), "");
  }
}

// A result or a backup found at its name that belongs to the source's owner
// is the user's own: a run made again adds nothing, whoever makes it.
TEST(AccessRules, RunsMadeAgainAddNothingWhereWhatTheyFindIsTheSourceOwners) {
  const auto entries = [](const fs::path& w) { return qzu_test::EntriesBelow(w); };
  {
    SCOPED_TRACE("root's run into the result tree, made three times");
    qzu_test::TempDir dir;
    const fs::path w = dir.path() / "W";
    qzu_test::WriteFileText(w / "p" / "a.txt", qzu_test::kChineseInGbk);
    GiveTo(w, kConverter, kConverter, 0755);
    GiveTo(w / "p", kConverter, kConverter, 0755);
    GiveTo(w / "p" / "a.txt", kConverter, kConverter, 0644);
    ASSERT_EQ(qzu_team::ConvertIn(w, w / "p" / "a.txt", true, false), "1");
    const auto once = entries(w);
    for (int run = 2; run <= 3; ++run) {
      ASSERT_EQ(qzu_team::ConvertIn(w, w / "p" / "a.txt", true, false), "1");
      EXPECT_EQ(entries(w), once) << "run " << run;
    }
  }
  {
    SCOPED_TRACE("root's 删除原文件 run made again over the original put back");
    qzu_test::TempDir dir;
    const fs::path w = dir.path() / "W";
    const fs::path source = w / "p" / "a.txt";
    qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
    GiveTo(w, kConverter, kConverter, 0755);
    GiveTo(w / "p", kConverter, kConverter, 0755);
    GiveTo(source, kConverter, kConverter, 0644);
    ASSERT_EQ(qzu_team::ConvertIn(w, source, true, true), "1");
    const auto once = entries(w);
    qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
    GiveTo(source, kConverter, kConverter, 0644);
    ASSERT_EQ(qzu_team::ConvertIn(w, source, true, true), "1");
    EXPECT_EQ(entries(w), once);
  }
  SCOPED_TRACE("a member's run into the result tree after the source owner's");
  qzu_test::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const fs::path w = dir.path() / "W";
  const fs::path source = w / "a.txt";
  qzu_test::WriteFileText(source, qzu_test::kChineseInGbk);
  GiveTo(w, kMember, kTeam, 02775);
  GiveTo(source, kMember, kTeam, 0664);
  qzu_test::ScopedUmask mask(002);
  const std::optional<std::string> owners = qzu_team::ConvertAs(kMember, w, source, true, false);
  if (!owners) GTEST_SKIP() << "the process may not become another user";
  ASSERT_EQ(*owners, "");
  const auto once = entries(w);
  EXPECT_EQ(qzu_team::ConvertAs(kConverter, w, source, true, false), "");
  EXPECT_EQ(entries(w), once);
}

}  // namespace
