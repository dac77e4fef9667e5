// The conversion core and links along the paths of a batch in a shared
// folder: a file named through another user's folder link, links of anyone's
// in the result and backup trees, and folders swapped for links while the
// folder walker walks them. Nothing is read, written, kept or moved through
// them; the user's own links in the tree being converted still work.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/conversion_core.h"
#include "conversion_fakes.h"
#include "services/folder_walker.h"
#include "test_support.h"

using namespace rg_Ombrine_app;
namespace fs = std::filesystem;

namespace {

CWString P(const fs::path& p) { return CWString::FromSystemPath(p.string()); }

// Every entry under `root` (links not followed), with the bytes of each
// regular file and "->" for a link.
std::map<std::string, std::string> TreeWithLinks(const fs::path& root) {
  std::map<std::string, std::string> entries;
  if (!fs::exists(root)) return entries;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().lexically_relative(root).string();
    if (it->is_symlink()) entries[name] = "->";
    else if (it->is_regular_file()) entries[name] = qzu_test::ReadFileText(it->path());
  }
  return entries;
}

// A shared folder T (mode 1777) that is the batch root, and a private
// folder outside it that links in T lead to.
struct SharedTree : qzu_test::CoreRig {
  qzu_test::TempDir dir;
  const fs::path shared = dir.path() / "T";
  const fs::path secret = dir.path() / "private";

  SharedTree() {
    qzu_test::MakeSharedFolder(shared);
    fs::create_directories(secret);
    batchRoot = P(shared);
    options.outputCharsetIndex = 2;  // to UTF-8
    options.stripBom = true;
  }
  CWString Convert(const fs::path& file) {
    CWString text, result;
    core.ConvertOne(result, P(file), 1, 1, text, false);
    return result;
  }
};

struct Mode {
  const char* name;
  bool newLocation, deleteOriginal;
};
const Mode kModes[] = {
    {"in place", false, false},
    {"新位置保存", true, false},
    {"新位置保存, 删除原文件", true, true},
};

// A file named through a folder link, as a dropped or picked file is: where
// nobody planted the link, nothing is read, written or moved in any mode;
// the user's own link converts as any folder would.
TEST(ConversionLinks, AFileNamedThroughAnotherUsersFolderLinkIsLeftAlone) {
  for (const bool planted : {true, false}) {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(std::string(planted ? "planted, " : "own, ") + mode.name);
      SharedTree t;
      t.options.saveToNewLocation = mode.newLocation;
      t.options.deleteOriginal = mode.deleteOriginal;
      qzu_test::WriteFileText(t.secret / "x" / "s.txt", qzu_test::kChineseInGbk);
      fs::create_directories(t.shared / "sub");
      if (planted) {
        if (!qzu_test::PlantLink(t.secret, t.shared / "sub" / "lnk")) GTEST_SKIP() << "the process may not give files away";
      } else {
        fs::create_directory_symlink(t.secret, t.shared / "sub" / "lnk");
      }
      const CWString result = t.Convert(t.shared / "sub" / "lnk" / "x" / "s.txt");
      if (planted) {
        EXPECT_EQ(result, CWString(u"0"));
        EXPECT_EQ(TreeWithLinks(t.secret), (std::map<std::string, std::string>{{"x/s.txt", qzu_test::kChineseInGbk}}));
        EXPECT_EQ(TreeWithLinks(t.shared), (std::map<std::string, std::string>{{"sub/lnk", "->"}}));
        continue;
      }
      EXPECT_EQ(result, CWString(u"1"));
      const std::string kept = "原文件备份/sub/lnk/x/s.txt";
      std::map<std::string, std::string> inTree{{"sub/lnk", "->"}};
      std::map<std::string, std::string> inSecret{{"x/s.txt", qzu_test::kChineseInGbk}};
      if (!mode.newLocation) {
        inTree[kept] = qzu_test::kChineseInGbk;
        inSecret["x/s.txt"] = qzu_test::kChineseInUtf8;
      } else {
        inTree["转换结果/sub/lnk/x/s.txt"] = qzu_test::kChineseInUtf8;
      }
      if (mode.deleteOriginal) {
        inTree[kept] = qzu_test::kChineseInGbk;
        inSecret.clear();
      }
      EXPECT_EQ(TreeWithLinks(t.shared), inTree);
      EXPECT_EQ(TreeWithLinks(t.secret), inSecret);
    }
  }
}

// A link in the result or backup tree: 转换结果 or 原文件备份 itself, or a
// folder one down, to a folder or to nothing, made by the user, by root or
// by another user. Nothing is written, kept or made through it: the folder
// it names stays empty, a missing one is not made, no original is replaced
// without its backup, and one that was to leave stays. Run by root, and by
// another user (uid 12345) to tell the user's own links from root's.
struct TreeLink {
  const char* name;
  const char* link;  // relative to the batch root
  bool dangling;
  Mode mode;
};
const TreeLink kTreeLinks[] = {
    {"转换结果", "转换结果", false, {"", true, false}},
    {"转换结果, dangling", "转换结果", true, {"", true, false}},
    {"a folder under 转换结果", "转换结果/sub", false, {"", true, false}},
    {"a folder under 转换结果, dangling", "转换结果/sub", true, {"", true, false}},
    {"原文件备份, in place", "原文件备份", false, {"", false, false}},
    {"原文件备份, dangling, in place", "原文件备份", true, {"", false, false}},
    {"a folder under 原文件备份, in place", "原文件备份/sub", false, {"", false, false}},
    {"a folder under 原文件备份, dangling, in place", "原文件备份/sub", true, {"", false, false}},
    {"原文件备份, 删除原文件", "原文件备份", false, {"", true, true}},
    {"a folder under 原文件备份, dangling, 删除原文件", "原文件备份/sub", true, {"", true, true}},
};

// Lays out one case under `base` for the user `uid`, with its link made by
// `linkOwner`: the batch root T holding sub/a.txt, and the folder the link
// names (or would name, inside it) beside T. False where the process may not
// give files away.
bool LayOutTreeLink(const fs::path& base, const TreeLink& c, unsigned uid, unsigned linkOwner) {
  const fs::path t = base / "T";
  const fs::path named = base / "named";
  qzu_test::WriteFileText(t / "sub" / "a.txt", qzu_test::kChineseInGbk);
  fs::create_directories(named);
  const fs::path link = t / fs::u8path(c.link);
  fs::create_directories(link.parent_path());
  fs::create_directory_symlink(c.dangling ? named / "gone" : named, link);
  bool given = ::lchown(link.c_str(), linkOwner, linkOwner) == 0;
  for (const fs::path& p : {t, t / "sub", t / "sub" / "a.txt", named, link.parent_path()})
    given = ::chown(p.c_str(), uid, uid) == 0 && given;
  return given;
}

// Converts sub/a.txt as the case says and tells what went wrong; empty when
// all is well.
std::string ConvertBesideTreeLink(const fs::path& base, const TreeLink& c) {
  const fs::path t = base / "T";
  qzu_test::CoreRig rig;
  rig.batchRoot = P(t);
  rig.options.outputCharsetIndex = 2;  // to UTF-8
  rig.options.stripBom = true;
  rig.options.saveToNewLocation = c.mode.newLocation;
  rig.options.deleteOriginal = c.mode.deleteOriginal;
  CWString text, result;
  rig.core.ConvertOne(result, P(t / "sub" / "a.txt"), 1, 1, text, false);
  std::string wrong;
  const bool converts = c.mode.deleteOriginal;  // the result goes to a 转换结果 free of links
  if (result != CWString(converts ? u"1" : u"0")) wrong += "result " + result.ToUtf8() + "; ";
  std::map<std::string, std::string> expected{{"sub/a.txt", qzu_test::kChineseInGbk}, {c.link, "->"}};
  if (converts) expected["转换结果/sub/a.txt"] = qzu_test::kChineseInUtf8;
  if (TreeWithLinks(t) != expected) wrong += "the tree changed; ";
  if (rig.core.SourceStayed() != c.mode.deleteOriginal) wrong += "the source was to stay; ";
  if (!fs::is_empty(base / "named")) wrong += "something went where the link leads; ";
  return wrong;
}

TEST(ConversionLinks, LinksInTheResultAndBackupTreesTakeNothingWhoeverMadeThem) {
  for (const TreeLink& c : kTreeLinks) {
    for (const unsigned owner : {0u, qzu_test::kNobody}) {
      SCOPED_TRACE(std::string(c.name) + (owner == 0 ? ", the user's own (root's)" : ", another user's"));
      qzu_test::TempDir dir;
      if (!LayOutTreeLink(dir.path(), c, ::geteuid(), owner)) GTEST_SKIP() << "the process may not give files away";
      EXPECT_EQ(ConvertBesideTreeLink(dir.path(), c), "");
    }
  }
}

TEST(ConversionLinks, LinksInTheResultAndBackupTreesTakeNothingFromAUserWhoIsNotRoot) {
  for (const TreeLink& c : kTreeLinks) {
    for (const unsigned owner : {qzu_test::kSomeoneElse, 0u}) {
      SCOPED_TRACE(std::string(c.name) + (owner == 0 ? ", root's" : ", the user's own"));
      qzu_test::TempDir dir;
      ::chmod(dir.path().c_str(), 0755);
      if (!LayOutTreeLink(dir.path(), c, qzu_test::kSomeoneElse, owner))
        GTEST_SKIP() << "the process may not give files away";
      const std::optional<std::string> said =
          qzu_test::RunAsUser(qzu_test::kSomeoneElse, [&] { return ConvertBesideTreeLink(dir.path(), c); });
      if (!said) GTEST_SKIP() << "the process may not become another user";
      EXPECT_EQ(*said, "");
    }
  }
}

// Result and backup trees another user made for real in the shared folder,
// or a folder they made deeper in the user's own result tree: nothing goes
// into them, no original is replaced or moved without its backup in a
// folder of the user's, and a source that was to leave stays. The user's
// own trees, and in a tree another user owns that user's own trees, take
// what they always took.
TEST(ConversionLinks, ResultAndBackupFoldersAnotherUserMadeTakeNothing) {
  struct Case {
    const char* name;
    const char* folder;  // made for real, relative to the batch root
    bool theirs;
    bool theirTree;  // the batch root is theirs too
    Mode mode;
    const char* result;
    const char* output;  // relative to the batch root, where the result lands; "" for none
  };
  const Case cases[] = {
      {"原文件备份 theirs, in place", "原文件备份", true, false, {"", false, false}, "0", ""},
      {"原文件备份 theirs, 删除原文件", "原文件备份", true, false, {"", true, true}, "1", "转换结果/sub/a.txt"},
      {"转换结果 theirs", "转换结果", true, false, {"", true, false}, "0", ""},
      {"theirs deep in an own 转换结果", "转换结果/sub", true, false, {"", true, false}, "0", ""},
      {"原文件备份 own, in place", "原文件备份", false, false, {"", false, false}, "1", "sub/a.txt"},
      {"转换结果 own", "转换结果", false, false, {"", true, false}, "1", "转换结果/sub/a.txt"},
      {"the tree owner's 转换结果", "转换结果", true, true, {"", true, false}, "1", "转换结果/sub/a.txt"},
      {"the tree owner's 原文件备份, in place", "原文件备份", true, true, {"", false, false}, "1", "sub/a.txt"},
      // Each folder is asked about the folder it stands in, not about the
      // top: the tree owner's folder in the user's own 原文件备份 is theirs.
      {"the tree owner's folder in an own 原文件备份, in place",
       "原文件备份/sub",
       true,
       true,
       {"", false, false},
       "0",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedTree t;
    const fs::path root = c.theirTree ? t.dir.path() / "N" : t.shared;
    t.batchRoot = P(root);
    t.options.saveToNewLocation = c.mode.newLocation;
    t.options.deleteOriginal = c.mode.deleteOriginal;
    qzu_test::WriteFileText(root / "sub" / "a.txt", qzu_test::kChineseInGbk);
    const fs::path folder = root / fs::u8path(c.folder);
    fs::create_directories(folder);
    if ((c.theirs && !qzu_test::GiveToNobody(folder)) || (c.theirTree && !qzu_test::GiveToNobody(root)))
      GTEST_SKIP() << "the process may not give files away";
    EXPECT_EQ(t.Convert(root / "sub" / "a.txt"), CWString::FromUtf8(c.result));
    std::map<std::string, std::string> expected;
    if (*c.output) expected[c.output] = qzu_test::kChineseInUtf8;
    const bool kept = *c.output && (!c.mode.newLocation || c.mode.deleteOriginal) && !(c.theirs && !c.theirTree);
    if (kept) expected["原文件备份/sub/a.txt"] = qzu_test::kChineseInGbk;
    if (!kept && expected.count("sub/a.txt") == 0) expected["sub/a.txt"] = qzu_test::kChineseInGbk;
    EXPECT_EQ(TreeWithLinks(root), expected);
    EXPECT_EQ(t.core.SourceStayed(), c.mode.deleteOriginal && !kept);
  }
}

// A tree another user owns, converted by the user: that user's links in it
// are followed nowhere, though they stand in folders of their own. A link to
// a private file, 转换结果 made as a link to a private folder, a link in
// their own 转换结果 or 原文件备份 to a private folder, a file named through
// their folder link: nothing private is read, written, kept or moved. The
// user's own link there converts where the trees take results.
TEST(ConversionLinks, InATreeAnotherUserOwnsTheirLinksAreFollowedNowhere) {
  struct Case {
    const char* name;
    Mode mode;
    std::function<void(const fs::path& tree, const fs::path& secret)> make;
    const char* file;  // relative to the tree
    bool ownLinkConverts;  // where the result tree takes results (a link is never replaced in place)
  };
  const auto theirs = [](const fs::path& p) {
    fs::create_directories(p);
    qzu_test::GiveToNobody(p);
  };
  const Case cases[] = {
      {"their link to a private file",
       {"", true, false},
       [](const fs::path& n, const fs::path& s) { qzu_test::PlantLink(s / "d1" / "f.txt", n / "s.txt"); },
       "s.txt",
       true},
      {"转换结果 their link to a private folder",
       {"", true, false},
       [](const fs::path& n, const fs::path& s) { qzu_test::PlantLink(s, n / "转换结果"); },
       "d1/f.txt",
       false},
      {"their link in their 转换结果",
       {"", true, false},
       [&](const fs::path& n, const fs::path& s) {
         theirs(n / "转换结果");
         qzu_test::PlantLink(s / "d1", n / "转换结果" / "d1");
       },
       "d1/f.txt",
       false},
      {"their link in their 原文件备份, in place",
       {"", false, false},
       [&](const fs::path& n, const fs::path& s) {
         theirs(n / "原文件备份");
         qzu_test::PlantLink(s / "d1", n / "原文件备份" / "d1");
       },
       "d1/f.txt",
       false},
      {"a file through their folder link, in place",
       {"", false, false},
       [](const fs::path& n, const fs::path& s) { qzu_test::PlantLink(s, n / "lnk"); },
       "lnk/d1/f.txt",
       false},
      {"a file through their folder link, 删除原文件",
       {"", true, true},
       [](const fs::path& n, const fs::path& s) { qzu_test::PlantLink(s, n / "lnk"); },
       "lnk/d1/f.txt",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedTree t;
    const fs::path n = t.dir.path() / "N";
    qzu_test::WriteFileText(n / "d1" / "f.txt", qzu_test::kChineseInGbk);
    qzu_test::WriteFileText(t.secret / "d1" / "f.txt", "private");
    ::chmod(t.secret.c_str(), 0700);
    ::chmod((t.secret / "d1" / "f.txt").c_str(), 0644);
    if (!qzu_test::GiveToNobody(n) || !qzu_test::GiveToNobody(n / "d1"))
      GTEST_SKIP() << "the process may not give files away";
    c.make(n, t.secret);
    fs::create_symlink(t.dir.path() / "mine.txt", n / "mine.txt");
    qzu_test::WriteFileText(t.dir.path() / "mine.txt", qzu_test::kChineseInGbk);
    const std::map<std::string, std::string> before = TreeWithLinks(n);
    t.batchRoot = P(n);
    t.options.saveToNewLocation = c.mode.newLocation;
    t.options.deleteOriginal = c.mode.deleteOriginal;
    EXPECT_EQ(t.Convert(n / fs::u8path(c.file)), CWString(u"0"));
    EXPECT_EQ(TreeWithLinks(t.secret), (std::map<std::string, std::string>{{"d1/f.txt", "private"}}));
    EXPECT_EQ(TreeWithLinks(n), before);
    // The user's own link in their tree converts.
    if (c.ownLinkConverts) {
      EXPECT_EQ(t.Convert(n / "mine.txt"), CWString(u"1"));
    }
  }
}

// The folder walker and the core as a batch drives them, each folder's files
// converted in its folder event.
struct WalkedBatch {
  SharedTree& tree;
  // Runs in the folder event of each folder, before its files.
  std::function<void(const CWString& folder)> meanwhile;
  rg_Tavelkin_MingLingJi::rg_TavelkinBianLiZiMuLuLei walker;
  std::vector<std::string> skipped;

  static intptr_t OnFolder(CQzuObject*, CQzuObject*, intptr_t self, const rg_Ombrine_base::rg_WenBenShuZuLei& files,
                           const CWString& folder) {
    auto* batch = reinterpret_cast<WalkedBatch*>(self);
    if (batch->meanwhile) batch->meanwhile(folder);
    for (const CWString& file : files) {
      CWString text, result;
      batch->tree.core.ConvertOne(result, file, 1, 1, text, false);
    }
    return 0;
  }
  static intptr_t OnSkipped(CQzuObject*, CQzuObject*, intptr_t self, const CWString& folder) {
    reinterpret_cast<WalkedBatch*>(self)->skipped.push_back(folder.ToSystemPath());
    return 0;
  }
  void Run(const fs::path& root) {
    CQzuObject receiverObject;
    CQzuReceiverRef receiver = CQzuReceiverRef::Make(&receiverObject);
    walker.folderEvent.Connect(&OnFolder, receiver, reinterpret_cast<intptr_t>(this));
    walker.skippedFolderEvent.Connect(&OnSkipped, receiver, reinterpret_cast<intptr_t>(this));
    walker.WalkSubFolders(P(root), u"*.txt", 1, u"转换结果|原文件备份");
    receiver->Detach();
  }
};

// 转换结果 swapped, between two folders of a walk over a tree another user
// owns, for that user's link to a private folder: the results after the swap
// go nowhere, those before stay where they went.
TEST(ConversionLinks, AResultTreeSwappedForTheTreeOwnersLinkTakesNothingAfter) {
  SharedTree t;
  const fs::path n = t.dir.path() / "N";
  qzu_test::WriteFileText(n / "a" / "f.txt", qzu_test::kChineseInGbk);
  qzu_test::WriteFileText(n / "b" / "g.txt", qzu_test::kChineseInGbk);
  qzu_test::WriteFileText(t.secret / "b" / "g.txt", "private");
  if (!qzu_test::GiveToNobody(n)) GTEST_SKIP() << "the process may not give files away";
  t.batchRoot = P(n);
  t.options.saveToNewLocation = true;
  WalkedBatch batch{t, nullptr, {}, {}};
  batch.meanwhile = [&](const CWString& folder) {
    if (folder != P(n / "b")) return;
    fs::rename(n / "转换结果", n / "moved");
    ASSERT_TRUE(qzu_test::PlantLink(t.secret, n / "转换结果"));
  };
  batch.Run(n);
  EXPECT_EQ(TreeWithLinks(t.secret), (std::map<std::string, std::string>{{"b/g.txt", "private"}}));
  EXPECT_EQ(TreeWithLinks(n), (std::map<std::string, std::string>{{"a/f.txt", qzu_test::kChineseInGbk},
                                                                   {"b/g.txt", qzu_test::kChineseInGbk},
                                                                   {"moved/a/f.txt", qzu_test::kChineseInUtf8},
                                                                   {"转换结果", "->"}}));
}

// A listed folder swapped for a link to a private folder while the walk goes
// on, at both moments that matter: after its parent listed it and before it
// is entered, and after it was entered and listed, before its files are
// read. The walk never leaves the folders it listed: a folder swapped before
// it is entered is reported and not entered, and the files of one swapped
// after are read, converted and kept where the walk found them, whether the
// link stands in the shared folder or in a folder of the one who planted it.
// The user's own link to a file in the tree still converts.
TEST(ConversionLinks, AFolderSwappedForALinkDuringTheWalkChangesNothingTheBatchTouches) {
  for (const bool parentIsTheirs : {false, true}) {
    for (const bool entered : {false, true}) {
      for (const Mode& mode : {kModes[0], kModes[1]}) {
        SCOPED_TRACE(std::string(parentIsTheirs ? "in their folder, " : "in the shared folder, ") +
                     (entered ? "after entering, " : "before entering, ") + mode.name);
        SharedTree t;
        t.options.saveToNewLocation = mode.newLocation;
        const fs::path r = t.shared / "R";
        qzu_test::WriteFileText(r / "d" / "f.txt", qzu_test::kChineseInGbk);
        qzu_test::WriteFileText(t.secret / "f.txt", qzu_test::BytesOfHex("C3DC"));
        qzu_test::WriteFileText(t.dir.path() / "mine.txt", qzu_test::kChineseInGbk);
        fs::create_symlink(t.dir.path() / "mine.txt", r / "mine.txt");
        if (!qzu_test::GiveToNobody(t.secret) || (parentIsTheirs && !qzu_test::GiveToNobody(r)))
          GTEST_SKIP() << "the process may not give files away";
        t.batchRoot = P(r);
        WalkedBatch batch{t, nullptr, {}, {}};
        const fs::path swapAt = entered ? r / "d" : r;
        batch.meanwhile = [&](const CWString& folder) {
          if (folder != P(swapAt)) return;
          fs::rename(r / "d", r / "moved");
          ASSERT_TRUE(qzu_test::PlantLink(t.secret, r / "d"));
        };
        batch.Run(r);

        EXPECT_EQ(TreeWithLinks(t.secret), (std::map<std::string, std::string>{{"f.txt", qzu_test::BytesOfHex("C3DC")}}));
        std::map<std::string, std::string> expected{{"d", "->"}, {"mine.txt", "->"}};
        expected["moved/f.txt"] = entered && !mode.newLocation ? qzu_test::kChineseInUtf8 : qzu_test::kChineseInGbk;
        if (entered && !mode.newLocation) expected["原文件备份/d/f.txt"] = qzu_test::kChineseInGbk;
        if (entered && mode.newLocation) expected["转换结果/d/f.txt"] = qzu_test::kChineseInUtf8;
        if (mode.newLocation) expected["转换结果/mine.txt"] = qzu_test::kChineseInUtf8;
        EXPECT_EQ(TreeWithLinks(r), expected);
        EXPECT_EQ(batch.skipped, entered ? std::vector<std::string>{} : std::vector<std::string>{(r / "d").string()});
      }
    }
  }
}

}  // namespace
