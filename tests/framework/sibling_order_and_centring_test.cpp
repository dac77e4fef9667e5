// Sending a control under its siblings, and forms centred on the primary
// screen or over their owner when they are made without a position.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>

#include "framework/screen_area.h"
#include "framework/win_form.h"

using namespace rg_Ombrine_MFCJieMian_base;

TEST(SiblingOrder, SendToBottomPutsAControlUnderTheOnesMadeBefore) {
  CQzuWinForm form;
  ASSERT_EQ(form.CreateForm(nullptr, 0, 0, 200, 100), 1);
  CQzuWinControl first, second, third;
  ASSERT_EQ(first.Create(&form, 0, 0, 100, 100), 1);
  ASSERT_EQ(second.Create(&form, 50, 0, 100, 100), 1);
  ASSERT_EQ(third.Create(&form, 60, 0, 100, 100), 1);
  QWidget* w = form.GetWidget();
  EXPECT_EQ(w->childAt(70, 50), third.GetWidget());  // the last one made is on top
  third.SendToBottom();
  EXPECT_EQ(w->childAt(70, 50), second.GetWidget());
  EXPECT_EQ(w->childAt(155, 50), third.GetWidget());  // where nothing covers it
  second.SendToBottom();
  EXPECT_EQ(w->childAt(70, 50), first.GetWidget());
  EXPECT_EQ(w->childAt(120, 50), third.GetWidget());
  // Brought back to the top again.
  second.BringToTop();
  EXPECT_EQ(w->childAt(70, 50), second.GetWidget());

  CQzuWinControl windowless;
  windowless.SendToBottom();  // nothing to do, nothing breaks
  EXPECT_FALSE(windowless.HasWindow());
  form.DestroyWindow();
}

TEST(FormCentring, AFormMadeWithoutAPositionIsCentredWhenAskedTo) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  CQzuWinForm centred;
  centred.SetCentredOnScreen(true);
  ASSERT_EQ(centred.CreateForm(nullptr, qzu_win::kCwUseDefault, qzu_win::kCwUseDefault, 300, 200), 1);
  EXPECT_EQ(centred.GetWidget()->x(), area.x() + (area.width() - 300) / 2);
  EXPECT_EQ(centred.GetWidget()->y(), area.y() + (area.height() - 200) / 2);
  centred.DestroyWindow();

  // A position given wins over the centring.
  CQzuWinForm placed;
  placed.SetCentredOnScreen(true);
  ASSERT_EQ(placed.CreateForm(nullptr, 7, 9, 300, 200), 1);
  EXPECT_EQ(placed.GetWidget()->geometry().topLeft(), QPoint(7, 9));
  placed.DestroyWindow();

  // Larger than the screen: the top left corner stays on it.
  CQzuWinForm large;
  large.SetCentredOnScreen(true);
  ASSERT_EQ(large.CreateForm(nullptr, qzu_win::kCwUseDefault, qzu_win::kCwUseDefault, area.width() + 400,
                             area.height() + 300),
            1);
  EXPECT_EQ(large.GetWidget()->pos(), area.topLeft());
  // Later, after it was moved away: the frame, known once shown, is centred.
  large.Move(-50, -60, 200, 100);
  large.CentreOnScreen();
  const QRect frame = large.GetWidget()->frameGeometry();
  EXPECT_EQ(frame.x(), area.x() + (area.width() - frame.width()) / 2);
  EXPECT_EQ(frame.y(), area.y() + (area.height() - frame.height()) / 2);
  large.DestroyWindow();
}

// Over a shown owner the form's frame is centred on the owner's, and the
// whole of it, frame included, stays inside the screen's area however close
// to an edge the owner stands.
TEST(FormCentring, AFormOverItsOwnerIsCentredAndStaysOnTheScreen) {
  const QRect area(0, 0, 800, 600);
  SetAvailableScreenArea(area);
  const struct {
    const char* name;
    QPoint ownerAt;
    bool centred;  // room for the form around the owner's middle
  } cases[] = {
      {"owner in the middle", {200, 150}, true},
      {"owner near the bottom", {200, 520}, false},
      {"owner near the right edge", {640, 200}, false},
      {"owner past the top left corner", {-150, -40}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CQzuWinForm owner;
    ASSERT_EQ(owner.CreateForm(nullptr, c.ownerAt.x(), c.ownerAt.y(), 400, 300), 1);
    ASSERT_TRUE(owner.GetWidget()->isVisible());
    CQzuWinForm form;
    ASSERT_EQ(form.CreateForm(&owner, qzu_win::kCwUseDefault, qzu_win::kCwUseDefault, 300, 200), 1);
    ASSERT_TRUE(form.GetWidget()->isVisible());
    const QRect frame = form.GetWidget()->frameGeometry();
    EXPECT_GT(frame.width(), 300) << "the frame is known once shown";
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
    if (c.centred) {
      const QPoint offset = frame.center() - owner.GetWidget()->frameGeometry().center();
      EXPECT_LE(std::abs(offset.x()), 1);
      EXPECT_LE(std::abs(offset.y()), 1);
    }
    form.DestroyWindow();
    owner.DestroyWindow();
  }
  SetAvailableScreenArea(QRect());
}
