// The conversion core and links another user (nobody) planted along the
// paths of a batch in a shared folder: a file named through such a folder
// link, result and backup trees that are such links, and folders swapped for
// links while the folder walker walks them. Nothing is read, written, kept or
// moved through them; the user's own links still work.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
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

// Result and backup trees that nobody made beforehand as links to a folder
// of theirs, or a folder under such a tree that is such a link: nothing goes
// there, no original is replaced without its backup, and a source that
// cannot leave for its backup stays. The user's own link to another folder
// takes the results.
TEST(ConversionLinks, ResultAndBackupTreesThatAreAnotherUsersLinksTakeNothing) {
  struct Case {
    const char* name;
    const char* link;  // relative to T
    bool planted;
    Mode mode;
    const char* result;
    std::map<std::string, std::string> inTree;  // besides the link and the source, when it stays
  };
  const Case cases[] = {
      {"转换结果 planted", "转换结果", true, {"", true, false}, "0", {}},
      {"a folder under 转换结果 planted", "转换结果/sub", true, {"", true, false}, "0", {}},
      {"原文件备份 planted, in place", "原文件备份", true, {"", false, false}, "0", {}},
      {"原文件备份 planted, 删除原文件", "原文件备份", true, {"", true, true}, "1",
       {{"转换结果/sub/a.txt", qzu_test::kChineseInUtf8}}},
      {"转换结果 own", "转换结果", false, {"", true, false}, "1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedTree t;
    t.options.saveToNewLocation = c.mode.newLocation;
    t.options.deleteOriginal = c.mode.deleteOriginal;
    qzu_test::WriteFileText(t.shared / "sub" / "a.txt", qzu_test::kChineseInGbk);
    const fs::path link = t.shared / fs::u8path(c.link);
    fs::create_directories(link.parent_path());
    if (c.planted) {
      if (!qzu_test::GiveToNobody(t.secret) || !qzu_test::PlantLink(t.secret, link))
        GTEST_SKIP() << "the process may not give files away";
    } else {
      fs::create_directory_symlink(t.secret, link);
    }
    EXPECT_EQ(t.Convert(t.shared / "sub" / "a.txt"), CWString::FromUtf8(c.result));
    std::map<std::string, std::string> inTree = c.inTree;
    inTree[c.link] = "->";
    inTree["sub/a.txt"] = qzu_test::kChineseInGbk;
    EXPECT_EQ(TreeWithLinks(t.shared), inTree);
    if (c.planted) {
      EXPECT_TRUE(TreeWithLinks(t.secret).empty());
      EXPECT_EQ(t.core.SourceStayed(), c.mode.deleteOriginal);
    } else {
      EXPECT_EQ(TreeWithLinks(t.secret), (std::map<std::string, std::string>{{"sub/a.txt", qzu_test::kChineseInUtf8}}));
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

// A listed folder swapped for a link to a private folder while the walk goes
// on, at both moments that matter: after its parent listed it and before it
// is entered, and after it was entered and listed, before its files are
// read. The walk never leaves the folders it listed: a folder swapped before
// it is entered is reported and not entered, and the files of one swapped
// after are read, converted and kept where the walk found them. Whether the
// rule for links would refuse the link (it stands in the shared folder) or
// let it pass (it stands in a folder of the one who planted it) makes no
// difference. The user's own link to a file in the tree still converts.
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
