#pragma once
// The main of a benchmark of widgets: the offscreen platform without Qt's
// own scaling and the DPI factor 1, then `prepare` (once the application
// object stands), then the benchmarks named on the command line. With a
// folder name, the Qt platform hooks are in place and the program's folder
// (where its settings and icon cache go) is that scratch folder
// (qzu_bench::Scratch), removed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "bench/bench_files.h"
#include "common/dpi.h"
#include "framework/qt_platform_hooks.h"
#include "platform/hooks.h"

namespace qzu_bench {

inline int RunOffscreenBenchmarks(int argc, char** argv, const char* programFolderName = nullptr,
                                  const std::function<void()>& prepare = {}) {
  namespace fs = std::filesystem;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  QApplication app(argc, argv);
  SetDpiFactor(1.0);
  fs::path programFolder;
  if (programFolderName) {
    InstallQtPlatformHooks();
    programFolder = Scratch(programFolderName);
    fs::create_directories(programFolder);
    SetProgramFolder(CWString::FromUtf8(programFolder.string()));
  }
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!programFolder.empty()) fs::remove_all(programFolder);
  return 0;
}

}  // namespace qzu_bench
