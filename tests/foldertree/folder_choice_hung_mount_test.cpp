// The folder-choice dialog and the folder tree beside a mounted file system
// that does not answer: played by a stand-in that holds every call into it,
// and, where the machine allows, a real rclone mount whose process is
// stopped. The dialog shows in about a second with the mount listed by its
// path, a start folder on it leaves the tree at its roots and waits in the
// path box for OK, opening the dialog again asks the mount no second time,
// and a late answer completes the rows of a tree still shown and of no tree
// that has gone.
//
// How long "shows at once" may take: the tree waits kRootAnswerTime (0.75 s)
// for the mount, and making the dialog takes a few hundred milliseconds
// (more under the sanitizers and on a loaded machine), so the bound is 5 s,
// while the mount is held for 12 s: a dialog that waits for the mount shows
// only after that and fails rather than hangs.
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
#include <string>
#include <thread>

#include "folder_tree_test_util.h"
#include "foldertree/folder_choice_dialog.h"
#include "held_file_system.h"
#include "rclone_mount.h"

namespace {

using namespace qzu_test;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::DriveRowSuffix;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::InstallFolderTreeDrives;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kBatchFolderPrompt;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kIconDrive;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kIconNone;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::rg_TavelkinLiuLanWenJianGaLei;
using HungMountDialogBox = rg_TavelkinLiuLanWenJianGaLei;

constexpr double kShowsWithinMs = 5000;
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

// Opens a dialog at `start`; `look` runs inside its loop once it shows with
// its roots built and the start folder dealt with, and then it is
// cancelled. The milliseconds from the call until it showed, -1 if it never
// did.
double OpenHungMountDialog(const CWString& start, const std::function<void(HungMountDialogBox&)>& look) {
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
    envelope->reject();
  });
  poll.start(5);
  clock.start();
  dialog.ShowFolderChoiceDialog(kBatchFolderPrompt, start);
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

// The real thing: the system's own mount table and calls, with an rclone
// mount whose process is stopped. The dialog opens in the folder beside the
// mount point, so that the folder holding the mount is opened on the way.
TEST(StoppedRcloneMount, TheDialogShowsAndAnswersWhileTheMountStaysStopped) {
  FakeSystem system;
  InstallFolderTreeDrives(nullptr);
  TempDir dir;
  RcloneMount mount(dir.path());
  if (!mount.Mounted()) GTEST_SKIP() << "no folder can be mounted through rclone here: " << mount.Skip();
  const pid_t server = mount.ServerProcess();
  if (server <= 0) GTEST_SKIP() << "the rclone process that serves the mount was not found";
  fs::create_directories(mount.Source() / "docs");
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

}  // namespace
