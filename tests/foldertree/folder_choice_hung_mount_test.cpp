// The folder-choice dialog and the folder tree beside a mounted file system
// that does not answer: played by a stand-in that holds every call into it,
// and, where the machine allows, a real rclone mount whose process is
// stopped. The dialog shows in about a second with the mount listed by its
// path, a start folder on it leaves the tree at its roots and waits in the
// path box for OK, opening the dialog again asks the mount no second time,
// opening the mount's row shows at once that it does not answer while the
// window takes keys and closes, a late answer completes the rows of a tree
// still shown and of no tree that has gone, and a mount's row follows what
// the mount answers.
//
// How long "shows at once" may take: the tree waits kRootAnswerTime (0.75 s)
// for the mount, and making the dialog takes a few hundred milliseconds
// (more under the sanitizers and on a loaded machine), so the bound is 5 s,
// while the mount is held for 12 s: a dialog that waits for the mount shows
// only after that and fails rather than hangs. Once the mount has not
// answered, nothing waits for it again: the tree's record of the questions
// it waited for holds none about the mount, and a key or click that opens it
// is taken in less than kRootAnswerTime, which a wait for it would last at
// least (a bound that a loaded machine's slowness alone does not reach,
// where the dialog's making may).
#include <gtest/gtest.h>
#include <signal.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "folder_tree_test_util.h"
#include "foldertree/folder_choice_dialog.h"
#include "foldertree/root_probes.h"
#include "held_file_system.h"
#include "rclone_mount.h"
#include "textlib/path_helpers.h"

namespace {

using namespace qzu_test;
using rg_TavelkinMingLingJi_ChuangKouZuJian::rg_TavelkinShuXingKuang;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::DriveRowSuffix;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::InstallFolderTreeDrives;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kBatchFolderPrompt;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kIconDrive;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kIconNone;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kRootAnswerTime;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::RootQuestion;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::SetAskWaitedForTests;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::rg_TavelkinLiuLanWenJianGaLei;
using HungMountDialogBox = rg_TavelkinLiuLanWenJianGaLei;

constexpr double kShowsWithinMs = 5000;
// A key or click that waits for a place waits at least this long.
constexpr double kWaitsForNothingMs = static_cast<double>(kRootAnswerTime.count());
constexpr auto kMountHeldAtMost = std::chrono::seconds(12);

// Each row of a tree with this text, as "level icon text", followed by the
// row under it when that is the placeholder (the row's expand box).
std::string RowsShowing(TreeBoxModel& model, const CWString& text) {
  std::string rows;
  for (int row = 0; row < model.GetRowCount(); ++row) {
    TreeRowLocator locator, next;
    if (model.GetRowText(row, locator) != text) continue;
    const int level = model.GetRowLevel(row, locator);
    rows += std::to_string(level) + " " + std::to_string(model.GetRowIcon(row, locator)) + " " + text.ToUtf8() + "\n";
    if (model.GetRowIcon(row + 1, next) == kIconNone && model.GetRowLevel(row + 1, next) == level + 1)
      rows += std::to_string(level + 1) + " -1 " + model.GetRowText(row + 1, next).ToUtf8() + "\n";
  }
  return rows;
}

// A drive row with this text as RowsShowing gives it, with `expandBox` under
// it ("" or the placeholder row).
std::string DriveRow(const CWString& text, const char* expandBox) {
  return "1 " + std::to_string(kIconDrive) + " " + text.ToUtf8() + "\n" + expandBox;
}
// The file system mounted at `root` listed by its path alone.
std::string ByPathAlone(const fs::path& root, const char* expandBox) {
  return DriveRow(DriveRowSuffix(F(root)), expandBox);
}
std::string MountRows(TreeBoxModel& model, const fs::path& root) { return RowsShowing(model, DriveRowSuffix(F(root))); }

constexpr char kWithExpandBox[] = "2 -1 +\n";
constexpr char kNoAnswerRow[] = "2 -1 （没有响应）\n";

// The rows under a row, as "level icon text" lines.
std::string RowsBelow(TreeBoxModel& model, int row) {
  std::string rows;
  TreeRowLocator at;
  const int level = model.GetRowLevel(row, at);
  for (int below = row + 1; below < model.GetRowCount(); ++below) {
    TreeRowLocator locator;
    if (model.GetRowLevel(below, locator) <= level) break;
    rows += std::to_string(model.GetRowLevel(below, locator)) + " " + std::to_string(model.GetRowIcon(below, locator)) +
            " " + model.GetRowText(below, locator).ToUtf8() + "\n";
  }
  return rows;
}

// The questions the tree waits for while this lives, as the tree's record
// of them tells (RootProbes).
class RecordedWaits {
 public:
  RecordedWaits() {
    SetAskWaitedForTests([this](const RootQuestion& question) { m_paths.push_back(question.path); });
  }
  ~RecordedWaits() { SetAskWaitedForTests(nullptr); }
  RecordedWaits(const RecordedWaits&) = delete;
  RecordedWaits& operator=(const RecordedWaits&) = delete;

  // Those about `place` or anything in it, a line each.
  std::string In(const fs::path& place) const {
    const CWString folder = AppendTrailingBackslash(F(place));
    std::string in;
    for (const CWString& path : m_paths)
      if (AppendTrailingBackslash(path).StartsWith(folder)) in += path.ToUtf8() + "\n";
    return in;
  }

 private:
  std::vector<CWString> m_paths;
};

// The first row of the tree whose folder is `folder`, or -1.
int RowOfFolder(rg_TavelkinMuLuShuKuang1& tree, const CWString& folder) {
  for (int row = 0; row < tree.TreeBox().Model().GetRowCount(); ++row) {
    TreeRowLocator locator;
    if (tree.GetRowFolderPath(row, locator) == folder) return row;
  }
  return -1;
}

// Where a row's expand box is shown, as the last paint laid the lines out.
QPoint ExpandBoxOf(rg_TavelkinShuXingKuang& box, int row) {
  for (int line = 0; line < box.lineRows.GetCount(); ++line) {
    if (box.lineRows[static_cast<size_t>(line)] != row) continue;
    const int top = box.margin + line * (box.rowGap + box.rowHeight) + (box.rowHeight - box.boxSize + 1) / 2;
    return QPoint(box.lineExpandX[static_cast<size_t>(line)] + box.boxSize / 2 + box.canvasX, top + box.boxSize / 2);
  }
  ADD_FAILURE() << "row " << row << " is not shown";
  return QPoint();
}

// Opens a dialog at `start`; `look` runs inside its loop once it shows with
// its roots built and the start folder dealt with, and then it is cancelled
// unless `look` has ended it. The milliseconds from the call until it
// showed, -1 if it never did; the chosen path in `chosen`.
double OpenHungMountDialog(const CWString& start, const std::function<void(HungMountDialogBox&)>& look,
                           CWString* chosen = nullptr) {
  HungMountDialogBox dialog;
  QElapsedTimer clock;
  double shownMs = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QDialog* envelope = dialog.GetEnvelope();
    if (shownMs >= 0 || QThread::currentThread()->loopLevel() == 0 || !envelope || !envelope->isVisible() ||
        !dialog.folderTree.iconsLoaded || !dialog.startFolder.IsEmpty())
      return;
    shownMs = static_cast<double>(clock.elapsed());
    poll.stop();
    look(dialog);
    if (envelope->isVisible()) envelope->reject();
  });
  poll.start(5);
  clock.start();
  const CWString result = dialog.ShowFolderChoiceDialog(kBatchFolderPrompt, start);
  if (chosen) *chosen = result;
  return shownMs;
}

// A folder tree shown on a form of its own, over the system already set up.
struct HungMountTree {
  CQzuWinForm form;
  rg_TavelkinMuLuShuKuang1 tree;
  HungMountTree() {
    EXPECT_EQ(form.CreateForm(nullptr, 20, 20, 420, 560), 1);
    EXPECT_EQ(tree.Create(&form, 0, 0, 400, 540, 1), 1);
    EXPECT_TRUE(PumpUntil([&] { return tree.iconsLoaded != 0 && tree.TreeBox().Model().GetRowCount() > 0; }, 10000));
  }
};

// The fake system with one more mounted file system, at mnt/share, read from
// the mount table and not yet asked, whose every call is held.
class HungMountStandIn : public ::testing::Test {
 protected:
  HungMountStandIn() {
    fs::create_directories(share);
    system.drives.push_back({F(share), CWString(), false});
  }

  FakeSystem system;
  fs::path share = system.dir.path() / "mnt" / "share";
  HeldFileSystem held{share.string(), kMountHeldAtMost};
};

TEST_F(HungMountStandIn, TheDialogShowsAtOnceWithTheMountByItsPathAndAStartFolderOnItInThePathBox) {
  fs::create_directories(share / "docs" / "2024");
  const double shownMs = OpenHungMountDialog(F(share / "docs"), [&](HungMountDialogBox& d) {
    TreeBoxModel& model = d.folderTree.TreeBox().Model();
    EXPECT_EQ(MountRows(model, share), ByPathAlone(share, kWithExpandBox));
    // The file systems that answer are listed as ever.
    const CWString usb = u"U盘" + DriveRowSuffix(F(system.usb));
    EXPECT_EQ(RowsShowing(model, usb), DriveRow(usb, kWithExpandBox));
    EXPECT_EQ(model.GetSelectedRow(), -1);
    EXPECT_EQ(d.pathBox.GetText(), F(share / "docs"));
  });
  EXPECT_GE(shownMs, 0);
  EXPECT_LT(shownMs, kShowsWithinMs);
  EXPECT_GE(held.Held(), 1);
  EXPECT_EQ(held.GoneOn(), 0);
}

// One thread waits on the mount however often the dialog opens.
TEST_F(HungMountStandIn, OpeningAgainAsksTheMountNoSecondTime) {
  for (int opening = 1; opening <= 3; ++opening) {
    const double shownMs = OpenHungMountDialog(CWString(), [&](HungMountDialogBox& d) {
      EXPECT_EQ(MountRows(d.folderTree.TreeBox().Model(), share), ByPathAlone(share, kWithExpandBox));
    });
    EXPECT_GE(shownMs, 0) << "opening " << opening;
    EXPECT_LT(shownMs, kShowsWithinMs) << "opening " << opening;
  }
  EXPECT_EQ(held.Held(), 1);
}

// The mount holds no folder: once it answers, the expand box goes from the
// tree still shown, while the answer to a tree that has gone is dropped.
TEST_F(HungMountStandIn, ALateAnswerCompletesTheTreeStillShownAndNoTreeThatHasGone) {
  auto gone = std::make_unique<HungMountTree>();
  HungMountTree kept;
  EXPECT_EQ(MountRows(kept.tree.TreeBox().Model(), share), ByPathAlone(share, kWithExpandBox));
  gone.reset();
  held.LetGo();
  EXPECT_TRUE(PumpUntil([&] { return MountRows(kept.tree.TreeBox().Model(), share) == ByPathAlone(share, ""); }, 10000))
      << MountRows(kept.tree.TreeBox().Model(), share);
  EXPECT_EQ(held.GoneOn(), held.Held());
}

// Opened while it does not answer, a mount shows one row saying so; its late
// answer puts its sub-folders there, or nothing when it holds none or has
// gone, and a selection on that row goes to the mount's own.
TEST(OpenedHungMount, ItsLateAnswerFillsOrEmptiesItsRows) {
  const struct {
    const char* name;
    std::function<void(const fs::path& mount)> change;  // before it answers
    const char* rows;                                   // its rows then
  } cases[] = {
      {"holding folders", [](const fs::path&) {}, "2 5 docs\n3 -1 +\n"},
      {"holding none", [](const fs::path& m) { fs::remove_all(m / "docs"); }, ""},
      {"gone", [](const fs::path& m) { fs::remove_all(m); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem system;
    const fs::path mount = system.dir.path() / "mnt" / "m";
    fs::create_directories(mount / "docs" / "2024");
    system.drives.push_back({F(mount), CWString(), false});
    HeldFileSystem held(mount.string(), kMountHeldAtMost);
    HungMountTree t;
    TreeBoxModel& model = t.tree.TreeBox().Model();
    const int row = RowOfFolder(t.tree, F(mount));
    t.tree.TreeBox().RaiseBeforeExpandEvent(row);
    EXPECT_EQ(RowsBelow(model, row), kNoAnswerRow);
    model.SelectTreeRow(row + 1);
    c.change(mount);
    held.LetGo();
    EXPECT_TRUE(PumpUntil([&] { return RowsBelow(model, row) == c.rows; }, 10000)) << RowsBelow(model, row);
    EXPECT_EQ(model.GetSelectedRow(), row);
  }
}

// Stops a process (waiting up to 5 s until it is, for a signal takes effect
// when the process next runs), and lets it go on when it goes, or after
// `longest` should the test be held that long (by a stopped mount, say).
class StoppedProcess {
 public:
  StoppedProcess(pid_t pid, std::chrono::seconds longest) : m_pid(pid) {
    ::kill(m_pid, SIGSTOP);
    for (int i = 0; i < 500 && !Stopped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    m_watchdog = std::thread([this, longest] {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (!m_done.wait_for(lock, longest, [this] { return m_ending; })) ::kill(m_pid, SIGCONT);
    });
  }
  ~StoppedProcess() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_ending = true;
    }
    m_done.notify_all();
    m_watchdog.join();
    ::kill(m_pid, SIGCONT);
  }
  StoppedProcess(const StoppedProcess&) = delete;
  StoppedProcess& operator=(const StoppedProcess&) = delete;

  // Lets the process go on now.
  void GoOn() { ::kill(m_pid, SIGCONT); }

  // Whether the process is stopped now (its state in /proc).
  bool Stopped() const {
    const std::string stat = ReadFileText("/proc/" + std::to_string(m_pid) + "/stat");
    const size_t end = stat.rfind(')');
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
  }

 private:
  pid_t m_pid;
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_ending = false;
  std::thread m_watchdog;
};

// The system's own mount table as the folder tree reads it, the root file
// system and the test's own mount alone: other tests mount file systems of
// their own, and stop them, while this one runs beside them, and a mount
// stopped by another would be asked, and waited for, here.
class OwnMountsOfTheTable : public IFolderTreeDrives {
 public:
  explicit OwnMountsOfTheTable(const fs::path& point)
      : m_point(F(point)), m_before(InstallFolderTreeDrives(this)) {}
  ~OwnMountsOfTheTable() override { InstallFolderTreeDrives(m_before); }
  OwnMountsOfTheTable(const OwnMountsOfTheTable&) = delete;
  OwnMountsOfTheTable& operator=(const OwnMountsOfTheTable&) = delete;

  std::vector<FolderTreeDrive> ListFolderTreeDrives() override {
    std::vector<FolderTreeDrive> kept;
    for (const FolderTreeDrive& drive : IFolderTreeDrives::ListFolderTreeDrives())
      if (drive.root == u"/" || drive.root == m_point) kept.push_back(drive);
    return kept;
  }

 private:
  CWString m_point;
  IFolderTreeDrives* m_before;
};

// The real thing: the system's own mount table and calls, with an rclone
// mount whose process is stopped. The dialog opens in the folder beside the
// mount point, so that the folder holding the mount is opened on the way.
TEST(StoppedRcloneMount, TheDialogShowsAndAnswersWhileTheMountStaysStopped) {
  FakeSystem system;
  TempDir dir;
  // Made before the mount, which may read the folder as soon as it is there
  // (another test's tree lists every mount) and keep what it read.
  fs::create_directories(dir.path() / "source" / "docs");
  RcloneMount mount(dir.path());
  if (!mount.Mounted()) GTEST_SKIP() << "no folder can be mounted through rclone here: " << mount.Skip();
  const OwnMountsOfTheTable drives(mount.Point());
  const pid_t server = mount.ServerProcess();
  if (server <= 0) GTEST_SKIP() << "the rclone process that serves the mount was not found";
  // Gone before the mount, so that it is unmounted running.
  StoppedProcess stopped(server, kMountHeldAtMost);
  ASSERT_TRUE(stopped.Stopped());

  const double shownMs = OpenHungMountDialog(F(mount.Source()), [&](HungMountDialogBox& d) {
    EXPECT_EQ(MountRows(d.folderTree.TreeBox().Model(), mount.Point()), ByPathAlone(mount.Point(), kWithExpandBox));
    EXPECT_EQ(d.pathBox.GetText(), F(mount.Source()));
    // The window takes keys while the mount stays stopped.
    d.pathBox.SetText(CWString());
    QTest::keyClicks(d.pathBox.GetWidget(), QStringLiteral("abc"));
    EXPECT_EQ(d.pathBox.GetText(), CWString(u"abc"));
    EXPECT_TRUE(stopped.Stopped());
  });
  EXPECT_GE(shownMs, 0);
  EXPECT_LT(shownMs, kShowsWithinMs);
}

// A mounted file system holding docs/2024 that has stopped answering, and
// how it answers again: played by the stand-in over the fake system, or by
// a stopped rclone mount over the system's own mount table.
class HungPlace {
 public:
  virtual ~HungPlace() = default;
  virtual const fs::path& Point() const = 0;
  // It answers from now on.
  virtual void Answer() = 0;
  // The calls into it held so far, or -1 where they are not counted.
  virtual int Held() const { return -1; }
  // Why it cannot be played here; empty when it can.
  std::string skip;
};

class HungStandIn : public HungPlace {
 public:
  HungStandIn() {
    fs::create_directories(m_share / "docs" / "2024");
    m_system.drives.push_back({F(m_share), CWString(), false});
  }
  const fs::path& Point() const override { return m_share; }
  void Answer() override { m_held.LetGo(); }
  int Held() const override { return m_held.Held(); }

 private:
  FakeSystem m_system;
  fs::path m_share = m_system.dir.path() / "mnt" / "share";
  HeldFileSystem m_held{m_share.string(), kMountHeldAtMost};
};

class HungRcloneMount : public HungPlace {
 public:
  HungRcloneMount() {
    if (!m_mount.Mounted()) {
      skip = "no folder can be mounted through rclone here: " + m_mount.Skip();
      return;
    }
    m_drives.emplace(m_mount.Point());
    const pid_t server = m_mount.ServerProcess();
    if (server <= 0) {
      skip = "the rclone process that serves the mount was not found";
      return;
    }
    m_stopped.emplace(server, kMountHeldAtMost);
    if (!m_stopped->Stopped()) skip = "the rclone process could not be stopped";
  }
  const fs::path& Point() const override { return m_mount.Point(); }
  void Answer() override { m_stopped->GoOn(); }

 private:
  FakeSystem m_system;
  TempDir m_dir;
  // The folders are made before the mount, which may read its folder as
  // soon as it is there (another test's tree lists every mount) and keep
  // what it read for minutes.
  bool m_made = fs::create_directories(m_dir.path() / "source" / "docs" / "2024");
  RcloneMount m_mount{m_dir.path()};
  std::optional<OwnMountsOfTheTable> m_drives;
  // Gone before the mount, so that it is unmounted running.
  std::optional<StoppedProcess> m_stopped;
};

enum class PlayedBy { kStandIn, kStoppedRclone };

class HungPlaceDialog : public ::testing::TestWithParam<PlayedBy> {
 protected:
  void SetUp() override {
    if (GetParam() == PlayedBy::kStandIn)
      place = std::make_unique<HungStandIn>();
    else
      place = std::make_unique<HungRcloneMount>();
    if (!place->skip.empty()) GTEST_SKIP() << place->skip;
  }

  std::unique_ptr<HungPlace> place;
};

// Opened by the keyboard (→, then ← and → again) and by its expand box, the
// mount's row shows at once that it does not answer, asking it nothing more;
// the window takes keys and Escape closes it; once the mount answers, a tree
// still shown gets its sub-folders.
TEST_P(HungPlaceDialog, OpeningItsRowShowsAtOnceThatItDoesNotAnswerUntilItDoes) {
  const fs::path& point = place->Point();
  OpenHungMountDialog(CWString(), [&](HungMountDialogBox& d) {
    TreeBoxModel& model = d.folderTree.TreeBox().Model();
    const int held = place->Held();
    model.SelectTreeRow(RowOfFolder(d.folderTree, F(point)));
    const RecordedWaits waits;
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Right}) {
      QElapsedTimer clock;
      clock.start();
      QTest::keyClick(d.folderTree.TreeBox().Display().GetWidget(), key);
      EXPECT_LT(clock.elapsed(), kWaitsForNothingMs) << "key " << key;
    }
    EXPECT_EQ(waits.In(point), "");
    EXPECT_EQ(MountRows(model, point), ByPathAlone(point, kNoAnswerRow));
    EXPECT_EQ(place->Held(), held);
    d.pathBox.SetText(CWString());
    QTest::keyClicks(d.pathBox.GetWidget(), QStringLiteral("abc"));
    EXPECT_EQ(d.pathBox.GetText(), CWString(u"abc"));
    QTest::keyClick(d.pathBox.GetWidget(), Qt::Key_Escape);
    EXPECT_TRUE(PumpUntil([&] { return !d.GetEnvelope()->isVisible(); }, 2000));
  });

  OpenHungMountDialog(CWString(), [&](HungMountDialogBox& d) {
    rg_TavelkinShuXingKuang& box = d.folderTree.TreeBox();
    const int held = place->Held();
    std::optional<RecordedWaits> waits(std::in_place);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(box.Display().GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      ExpandBoxOf(box, RowOfFolder(d.folderTree, F(point))));
    EXPECT_LT(clock.elapsed(), kWaitsForNothingMs);
    EXPECT_EQ(waits->In(point), "");
    waits.reset();
    EXPECT_EQ(MountRows(box.Model(), point), ByPathAlone(point, kNoAnswerRow));
    EXPECT_EQ(place->Held(), held);
    place->Answer();
    EXPECT_TRUE(PumpUntil(
        [&] { return RowsBelow(box.Model(), RowOfFolder(d.folderTree, F(point))) == "2 5 docs\n3 -1 +\n"; }, 10000))
        << RowsBelow(box.Model(), RowOfFolder(d.folderTree, F(point)));
  });
}

// A start folder on the mount waits in the path box, the tree at its roots,
// and OK takes it once the mount answers.
TEST_P(HungPlaceDialog, AStartFolderOnItWaitsInThePathBoxForOkOnceItAnswers) {
  const CWString start = F(place->Point() / "docs");
  CWString chosen;
  OpenHungMountDialog(
      start,
      [&](HungMountDialogBox& d) {
        EXPECT_EQ(d.pathBox.GetText(), start);
        EXPECT_EQ(d.folderTree.TreeBox().Model().GetSelectedRow(), -1);
        place->Answer();
        QTest::mouseClick(d.okButton.Display().GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
      },
      &chosen);
  EXPECT_EQ(chosen, start);
}

// Once the mount has not answered, nothing waits for it nor asks it again:
// the dialog opened again, at a folder on the mount, or at the folder that
// holds its mount point shows at once, and that folder opens at once (its
// listing does not look into the mount).
TEST_P(HungPlaceDialog, OnceItHasNotAnsweredNothingWaitsForItOrAsksItAgain) {
  const fs::path& point = place->Point();
  EXPECT_GE(OpenHungMountDialog(CWString(), [](HungMountDialogBox&) {}), 0);
  const int held = place->Held();
  const struct {
    const char* name;
    CWString start;  // also what the path box shows
    bool open;       // the start folder is opened
  } ways[] = {
      {"again", CWString(), false},
      {"at a folder on it", F(point / "docs"), false},
      {"at the folder holding its mount point", F(point.parent_path()), true},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const RecordedWaits waits;
    const double shownMs = OpenHungMountDialog(way.start, [&](HungMountDialogBox& d) {
      TreeBoxModel& model = d.folderTree.TreeBox().Model();
      EXPECT_EQ(d.pathBox.GetText(), way.start);
      EXPECT_EQ(MountRows(model, point), ByPathAlone(point, kWithExpandBox));
      if (!way.open) return;
      EXPECT_EQ(d.folderTree.GetSelectedFolderPath(), way.start);
      QElapsedTimer clock;
      clock.start();
      QTest::keyClick(d.folderTree.TreeBox().Display().GetWidget(), Qt::Key_Right);
      EXPECT_LT(clock.elapsed(), kWaitsForNothingMs);
      // The mount's folder row under the opened one, with its expand box.
      const int opened = model.GetSelectedRow();
      TreeRowLocator locator;
      const std::string level = std::to_string(model.GetRowLevel(opened, locator) + 1);
      const std::string sub = std::to_string(model.GetRowLevel(opened, locator) + 2);
      EXPECT_NE(RowsBelow(model, opened).find(level + " 5 " + point.filename().string() + "\n" + sub + " -1 +\n"),
                std::string::npos)
          << RowsBelow(model, opened);
    });
    EXPECT_GE(shownMs, 0);
    EXPECT_LT(shownMs, kShowsWithinMs);
    EXPECT_EQ(waits.In(point), "");
    EXPECT_EQ(place->Held(), held);
  }
}

INSTANTIATE_TEST_SUITE_P(Mounts, HungPlaceDialog, ::testing::Values(PlayedBy::kStandIn, PlayedBy::kStoppedRclone),
                         [](const ::testing::TestParamInfo<PlayedBy>& info) {
                           return info.param == PlayedBy::kStandIn ? "HeldStandIn" : "StoppedRclone";
                         });

// A mount's row follows what the mount answers: one that gains a sub-folder
// shows its expand box at the next opening, one that is a file is not
// listed, and one holding folders that answers late keeps its expand box and
// is opened at a start folder on it once it has answered.
TEST(MountRows, FollowWhatTheMountAnswers) {
  const struct {
    const char* name;
    std::function<void(const fs::path& mount)> make;
    bool late;                                          // held while the first tree is built, then let go
    std::function<void(const fs::path& mount)> change;  // once its answer is in
    const char* start;                                  // the folder under it the dialog then opens at, or ""
    const char* first;  // its expand box in the first tree, before and after its answer; null: not listed
    const char* then;   // its expand box in the dialog
  } cases[] = {
      {"a mount that gains a sub-folder", [](const fs::path& m) { fs::create_directories(m); }, false,
       [](const fs::path& m) { fs::create_directories(m / "new"); }, "", "", kWithExpandBox},
      {"a mount point that is a file", [](const fs::path& m) { WriteFileText(m, "x"); }, false, [](const fs::path&) {},
       "", nullptr, nullptr},
      {"a mount holding folders that answers late",
       [](const fs::path& m) { fs::create_directories(m / "docs" / "2024"); }, true, [](const fs::path&) {}, "docs",
       kWithExpandBox, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSystem system;
    const fs::path mount = system.dir.path() / "mnt" / "m";
    fs::create_directories(mount.parent_path());
    c.make(mount);
    system.drives.push_back({F(mount), CWString(), false});
    std::optional<HeldFileSystem> held;
    if (c.late) held.emplace(mount.string(), kMountHeldAtMost);
    auto rows = [&](const char* expandBox) { return expandBox ? ByPathAlone(mount, expandBox) : std::string(); };
    {
      HungMountTree first;
      EXPECT_EQ(MountRows(first.tree.TreeBox().Model(), mount), rows(c.first));
      if (held) held->LetGo();
      EXPECT_TRUE(PumpUntil([&] { return first.tree.FolderAnswersInTime(F(mount)); }, 10000));
      EXPECT_EQ(MountRows(first.tree.TreeBox().Model(), mount), rows(c.first));
    }
    c.change(mount);
    const CWString start = *c.start ? F(mount / c.start) : CWString();
    OpenHungMountDialog(start, [&](HungMountDialogBox& d) {
      EXPECT_EQ(MountRows(d.folderTree.TreeBox().Model(), mount), rows(c.then));
      EXPECT_EQ(d.folderTree.GetSelectedFolderPath(), start);
      EXPECT_EQ(d.pathBox.GetText(), start);
    });
  }
}

}  // namespace
