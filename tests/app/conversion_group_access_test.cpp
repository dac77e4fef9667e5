// What a batch writes gives no group, and no user an ACL names, more than the
// file or folder it was made after gives them: the folders made in the result
// and backup trees and the results take the source's group where the writer
// may give it (root, a member), else that group gets no more than everyone
// gets; the source's ACL goes along with its group, and what a default ACL
// above hands out does not stay. Another member of a team's group, or the
// user an ACL names, then tries the trees in a child process of their own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "conversion_fakes.h"
#include "team_trees.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using qzu_team::Attempt;
using qzu_team::AttemptsMade;
using qzu_team::ConvertAs;
using qzu_team::ConvertIn;
using qzu_team::GiveTo;
using qzu_team::kConverter;
using qzu_team::kMember;
using qzu_team::kNamed;
using qzu_team::kTeam;
using qzu_team::ModeText;
using qzu_team::SetFacl;
using qzu_team::Try;

TEST(GroupAccess, NoGroupOrNamedUserGetsMoreOfWhatABatchWritesThanOfItsSource) {
  struct Case {
    const char* name;
    mode_t umask;
    bool byConverter;  // converted by a member of the team who is not root, else by root
    bool newLocation, deleteOriginal;
    const char* file;                             // relative to W, GBK text
    std::function<bool(const fs::path& w)> make;  // owners, modes and ACLs, once the file is there
    std::vector<Attempt> refused;                 // what must fail afterwards
    std::vector<Attempt> allowed;                 // and what must still go through
  };
  // A team tree: W of root, set-group-ID in the team's group, as a shared
  // folder is, holding a folder of root's own group.
  const auto rootsFolderInTeamTree = [](const char* folder, mode_t mode) {
    return [folder, mode](const fs::path& w) {
      GiveTo(w, 0, kTeam, 02775);
      GiveTo(w / folder, 0, 0, mode);
      return true;
    };
  };
  // The converter's own team tree, with a file of theirs in root's group
  // (which they are not in) in an open folder.
  const auto convertersFileOfRootsGroup = [](const fs::path& w) {
    GiveTo(w, kConverter, kTeam, 02775);
    GiveTo(w / "open", kConverter, kTeam, 02755);
    GiveTo(w / "open" / "c.txt", kConverter, 0, 0640);
    return true;
  };
  const Case cases[] = {
      {"the team tree's folder of another group, in place",
       002,
       false,
       false,
       false,
       "team/a.txt",
       rootsFolderInTeamTree("team", 02775),
       {{kMember, Try::kRemove, "原文件备份/team/a.txt"}},
       {}},
      {"the team tree's folder of another group, 删除原文件",
       002,
       false,
       true,
       true,
       "team/a.txt",
       rootsFolderInTeamTree("team", 02775),
       {{kMember, Try::kRemove, "原文件备份/team/a.txt"}},
       {}},
      {"a 750 folder of another group, in the result tree",
       022,
       false,
       true,
       false,
       "closed/b.txt",
       rootsFolderInTeamTree("closed", 0750),
       {{kMember, Try::kRead, "转换结果/closed"}},
       {}},
      {"a 640 file of another group in an open folder, in the result tree",
       022,
       true,
       true,
       false,
       "open/c.txt",
       convertersFileOfRootsGroup,
       {{kMember, Try::kRead, "转换结果/open/c.txt"}},
       {{kMember, Try::kRead, "转换结果/open"}}},
      {"a 640 file of another group, in place",
       022,
       true,
       false,
       false,
       "open/c.txt",
       convertersFileOfRootsGroup,
       {{kMember, Try::kRead, "open/c.txt"}, {kMember, Try::kRead, "原文件备份/open/c.txt"}},
       {{kMember, Try::kRead, "open"}}},
      // Mode 2770, but the group owns nothing: the mask lets in the user
      // the ACL names, who keeps that way in.
      {"a folder open to its group only through its ACL's mask",
       022,
       false,
       true,
       false,
       "acl/d.txt",
       [&](const fs::path& w) {
         GiveTo(w, 0, kTeam, 02775);
         GiveTo(w / "acl", 0, kTeam, 02770);
         return SetFacl("-m u:" + std::to_string(kNamed) + ":rwx,g::---,m::rwx,o::---", w / "acl");
       },
       {{kMember, Try::kRead, "转换结果/acl"}},
       {{kNamed, Try::kRead, "转换结果/acl"}}},
      {"a default ACL above that names another user",
       022,
       false,
       false,
       false,
       "g/e.txt",
       [&](const fs::path& w) {
         GiveTo(w, 0, 0, 0755);
         GiveTo(w / "g", 0, 0, 0775);
         return SetFacl("-d -m u:" + std::to_string(kNamed) + ":rwx", w);
       },
       {{kNamed, Try::kRemove, "原文件备份/g/e.txt"}},
       {{kNamed, Try::kRead, "原文件备份/g/e.txt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const fs::path w = dir.path() / "W";
    qzu_test::WriteFileText(w / fs::u8path(c.file), qzu_test::kChineseInGbk);
    ASSERT_EQ(::chmod((w / fs::u8path(c.file)).c_str(), 0644), 0);
    if (!c.make(w)) GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
    const fs::path source = w / fs::u8path(c.file);
    qzu_test::ScopedUmask mask(c.umask);
    if (c.byConverter) {
      const std::optional<std::string> said = ConvertAs(kConverter, w, source, c.newLocation, c.deleteOriginal);
      if (!said) GTEST_SKIP() << "the process may not become another user";
      ASSERT_EQ(*said, "");
    } else {
      ASSERT_EQ(ConvertIn(w, source, c.newLocation, c.deleteOriginal), "1");
    }
    EXPECT_EQ(AttemptsMade(w, c.refused), "");
    for (const Attempt& a : c.refused) EXPECT_TRUE(fs::exists(w / fs::u8path(a.path))) << a.path;
    EXPECT_EQ(AttemptsMade(w, c.allowed), qzu_team::AllMade(c.allowed));
  }
}

// A folder anyone may write keeps its sticky bit in the trees, so that no
// one removes another's results there; and a folder its owner may not write
// (555) is mirrored as one its owner may, or no result could go into it.
TEST(GroupAccess, AMirroredFolderKeepsItsStickyBitAndItsOwnersWayIn) {
  {
    qzu_test::TempDir dir;
    const fs::path w = dir.path() / "W";
    qzu_test::WriteFileText(w / "s" / "a.txt", qzu_test::kChineseInGbk);
    ASSERT_EQ(::chmod((w / "s").c_str(), 01777), 0);
    qzu_test::ScopedUmask mask(0);
    ASSERT_EQ(ConvertIn(w, w / "s" / "a.txt", true, false), "1");
    EXPECT_EQ(ModeText(w / "转换结果" / "s"), "1777");
  }
  qzu_test::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const fs::path w = dir.path() / "W";
  qzu_test::WriteFileText(w / "ro" / "a.txt", qzu_test::kChineseInGbk);
  GiveTo(w, kConverter, kConverter, 0755);
  GiveTo(w / "ro" / "a.txt", kConverter, kConverter, 0644);
  GiveTo(w / "ro", kConverter, kConverter, 0555);
  qzu_test::ScopedUmask mask(022);
  const std::optional<std::string> said = ConvertAs(kConverter, w, w / "ro" / "a.txt", true, false);
  if (!said) GTEST_SKIP() << "the process may not become another user";
  EXPECT_EQ(*said, "");
  EXPECT_EQ(ModeText(w / "转换结果" / "ro"), "0755");
  EXPECT_EQ(qzu_test::ReadFileText(w / "转换结果" / "ro" / "a.txt"), qzu_test::kChineseInUtf8);
}

// A word document the office makes from a text is given the text's access,
// not the access any new file of the office gets.
TEST(GroupAccess, AWordDocumentMadeFromATextTakesTheTextsAccess) {
  qzu_test::TempDir dir;
  const fs::path w = dir.path() / "W";
  qzu_test::WriteFileText(w / "notes.txt", "private notes");
  ASSERT_EQ(::chmod((w / "notes.txt").c_str(), 0600), 0);
  qzu_test::CoreRig rig;
  rig.wordProcessor.savesFiles = true;
  rig.batchRoot = CWString::FromSystemPath(w.string());
  rig.options.function = rg_Ombrine_app::ConversionFunction::WordToText;
  rig.options.direction = rg_Ombrine_app::ConversionDirection::Decode;
  rig.options.saveToNewLocation = true;
  qzu_test::ScopedUmask mask(022);
  CWString text, result;
  rig.core.ConvertOne(result, CWString::FromSystemPath((w / "notes.txt").string()), 1, 1, text, false);
  ASSERT_EQ(result, CWString(rg_Ombrine_app::WordDocuments::kSaved));
  EXPECT_EQ(ModeText(w / "转换结果" / "notes.docx"), "0600");
}

}  // namespace
