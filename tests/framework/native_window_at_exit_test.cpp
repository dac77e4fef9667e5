// Windows let go while exit() runs the destructors of static objects: a
// control held by a static object made before the framework's first window
// is destroyed after the framework's own static objects, and the process
// still ends by its exit status, not by a signal.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

#include "framework/win_control.h"
#include "test_support.h"

using rg_Ombrine_MFCJieMian_base::CQzuWinControl;

namespace {

// Makes a control in a static object before any window, gives it a window
// and calls exit(3) from the event loop. Returns only when that did not
// happen.
void MakeStaticControlAndExitFromTheLoop() {
  static CQzuWinControl held;
  if (held.Create(nullptr, 0, 0, 80, 20) != 1) return;
  QTimer::singleShot(0, [] { std::exit(3); });
  QEventLoop().exec();
}

TEST(NativeWindowAtExit, AControlInAStaticObjectLetsItsWindowGoWhenExitRuns) {
  // The child runs this test again from its start in a new process image,
  // so no window exists there before the static control is made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // exit() leaves the child's temporary HOME behind: it goes under this
  // folder, removed by this process.
  qzu_test::TempDir scratch;
  const qzu_test::ScopedEnvironment tmp("TMPDIR", scratch.str());
  EXPECT_EXIT(MakeStaticControlAndExitFromTheLoop(), ::testing::ExitedWithCode(3), "");
}

}  // namespace
