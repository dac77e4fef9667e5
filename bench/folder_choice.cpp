// Opening the folder-choice dialog on the offscreen platform over this
// machine's own folders and mounted file systems, as the batch command opens
// it (the tree at the home folder): from the call to the moment its loop runs
// with the roots built and the start folder gone to, then cancelled. Beside
// it a bare Qt dialog of the same size opened and cancelled the same way, and
// the folder tree's roots rebuilt alone (the desktop, documents, every mounted
// file system with its space and label, the system folders and the
// favourites, each asked whether it holds sub-folders). Last, a folder of
// this machine with many sub-folders (/usr/share) opened in the tree, and
// its listing asked of the tree's workers beside the same listing made on
// the calling thread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <functional>

#include "bench/offscreen_main.h"
#include "common/dpi.h"
#include "foldertree/folder_choice_dialog.h"
#include "foldertree/tree_folder_listing.h"
#include "framework/win_form.h"
#include "platform/hooks.h"
#include "services/global_settings.h"

namespace {

using rg_TavelkinMingLingJi_ChuangKouZuJian::TreeRowLocator;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kAskListing;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kBatchFolderPrompt;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::ListTreeFolder;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::rg_TavelkinLiuLanWenJianGaLei;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::rg_TavelkinMuLuShuKuang1;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::RootAnswer;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::RootProbes;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::RootQuestion;

// Runs `open`, which shows a modal dialog, and `ready` on a 0 ms timer until
// it says the dialog stands; then the dialog is cancelled through `cancel`.
// The seconds from the call to that moment.
double TimeOpening(const std::function<void()>& open, const std::function<bool()>& ready,
                   const std::function<void()>& cancel) {
  QElapsedTimer clock;
  double seconds = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Only from inside the dialog's own loop: the dialog is up.
    if (seconds >= 0 || QThread::currentThread()->loopLevel() == 0 || !ready()) return;
    seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    poll.stop();
    cancel();
  });
  poll.start(0);
  clock.start();
  open();
  return seconds;
}

void BM_OpenFolderChoiceDialog(benchmark::State& state) {
  const CWString home = PlatformHooks().SpecialFolderPath(SpecialFolder::Home);
  for (auto _ : state) {
    rg_TavelkinLiuLanWenJianGaLei dialog;
    const double seconds = TimeOpening([&] { dialog.ShowFolderChoiceDialog(kBatchFolderPrompt, home); },
                                       [&] {
                                         QDialog* envelope = dialog.GetEnvelope();
                                         return envelope && envelope->isVisible() && dialog.folderTree.iconsLoaded &&
                                                dialog.startFolder.IsEmpty();
                                       },
                                       [&] { dialog.GetEnvelope()->reject(); });
    if (seconds < 0) state.SkipWithError("the dialog did not open");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_OpenFolderChoiceDialog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_OpenBareDialog(benchmark::State& state) {
  for (auto _ : state) {
    QDialog dialog;
    dialog.resize(ScaleByDpiFactor(562), ScaleByDpiFactor(606));
    const double seconds =
        TimeOpening([&] { dialog.exec(); }, [&] { return dialog.isVisible(); }, [&] { dialog.reject(); });
    if (seconds < 0) state.SkipWithError("the dialog did not open");
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_OpenBareDialog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// A folder tree shown on a form of its own, with its roots built.
struct ShownTree {
  CQzuWinForm form;
  rg_TavelkinMuLuShuKuang1 tree;
  ShownTree() {
    form.CreateForm(nullptr, 0, 0, 420, 560);
    tree.Create(&form, 0, 0, 400, 540, 1);
    while (!tree.iconsLoaded) QApplication::processEvents();
  }
};

void BM_BuildFolderTreeRoots(benchmark::State& state) {
  ShownTree shown;
  for (auto _ : state) shown.tree.BuildFolderTreeRoots();
  state.counters["rows"] = shown.tree.TreeBox().Model().GetRowCount();
}
BENCHMARK(BM_BuildFolderTreeRoots)->Unit(benchmark::kMicrosecond);

constexpr char16_t kManySubFolders[] = u"/usr/share/";

void BM_OpenFolderRow(benchmark::State& state) {
  ShownTree shown;
  shown.tree.GoToFolderPath(kManySubFolders);
  const int row = shown.tree.TreeBox().Model().GetSelectedRow();
  if (row < 0) state.SkipWithError("the folder is not in the tree");
  for (auto _ : state) {
    TreeRowLocator locator;
    shown.tree.ExpandFolderRow(row, locator);
  }
  state.counters["rows"] = shown.tree.TreeBox().Model().GetRowCount();
}
BENCHMARK(BM_OpenFolderRow)->Unit(benchmark::kMicrosecond);

void BM_ListFolderThroughWorkers(benchmark::State& state) {
  RootProbes probes([](const RootQuestion&, const RootAnswer&) {});
  for (auto _ : state) benchmark::DoNotOptimize(probes.Ask({{kManySubFolders, kAskListing, {}}}));
}
BENCHMARK(BM_ListFolderThroughWorkers)->Unit(benchmark::kMicrosecond);

void BM_ListFolderOnThisThread(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ListTreeFolder(kManySubFolders, {}));
}
BENCHMARK(BM_ListFolderOnThisThread)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The favourites and the icon cache of this run stay in a folder of its own.
  return qzu_bench::RunOffscreenBenchmarks(argc, argv, "qzu_bench_folder_choice_program", [] {
    rg_Tavelkin_MingLingJi::GlobalSettings().LoadIni(GetProgramFolder() + u"/settings.ini", 0);
  });
}
