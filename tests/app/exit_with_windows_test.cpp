// exit() called from the event loop while the main window and the global
// input box are up, as Qt does when the display's connection breaks: the
// process ends by that exit status, not by a signal, whatever the objects
// destroyed at exit still hold.
#include <gtest/gtest.h>

#include <QTimer>

#include <cstdlib>

#include "main_window_fixture.h"

namespace {

class ExitWithWindowsTest : public qzu_test::MainWindowFixture {
 protected:
  // Opens the main window, shows the input box over it and calls exit(1)
  // from the box's own event loop once the box is on screen. Returns only
  // when that did not happen.
  void ShowWindowsAndExitFromTheLoop() {
    Open();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
      rg_Tavelkin_MingLingJi::rg_TavelkinShuRuKuangLei& box = rg_Tavelkin_MingLingJi::InputBoxGlobal();
      if (box.HasWindow() && box.GetWidget()->isVisible()) std::exit(1);
    });
    poll.start(5);
    rg_Tavelkin_MingLingJi::ShowInputBox(u"显示中的内容", u"", u"信息");
  }
};

TEST_F(ExitWithWindowsTest, ExitFromTheEventLoopWithWindowsUpEndsByItsStatus) {
  // The child runs this test again from its start in a new process image.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // exit() leaves the child's temporary folders (its HOME, its program
  // folder) behind: they go under this one, removed by this process.
  qzu_test::TempDir scratch;
  const qzu_test::ScopedEnvironment tmp("TMPDIR", scratch.str());
  EXPECT_EXIT(ShowWindowsAndExitFromTheLoop(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
