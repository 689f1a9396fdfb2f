/*
 * Sends synthetic Qt events to the display widget of a PanelWidget and checks which callbacks it
 * makes, in which order and with which numbers. The fixture's callbacks turn each call into a line
 * of text in log, so a test compares one whole list. Tests that need to see something else replace
 * the callback set. The key state is shared between tests, so the fixture clears it both before
 * and after each one.
 */
#include "platform/qt/panel_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>
#include <string>
#include <vector>

#include "engine/base/system_services.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"

namespace platform {
namespace panel_widget_test {

std::string At(const char* what, int x, int y) { return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y); }

struct PanelWidgetTest : ::testing::Test {
  PanelWidgetTest() {
    PanelCallbacks c;
    c.down = [this](int x, int y, neet::TButtonType b) { Log(At("down", x, y) + " b" + std::to_string(int(b))); };
    c.up = [this](int x, int y, neet::TButtonType b) { Log(At("up", x, y) + " b" + std::to_string(int(b))); };
    c.move = [this](int x, int y) { Log(At("move", x, y)); };
    // The line is logged before onDouble runs, so whatever a nested event loop causes is listed
    // after "double".
    c.doubleClick = [this](int x, int y, neet::TButtonType) {
      Log(At("double", x, y));
      if (onDouble) onDouble();
    };
    c.wheel = [this](int x, int y, int delta) { Log(At("wheel", x, y) + " " + std::to_string(delta)); };
    c.resize = [this](int w, int h) { Log(At("resize", w, h)); };
    panel.SetCallbacks(c);
    panel.resize(200, 150);
    panel.show();
    // Sizing and showing the panel can make callbacks of their own, so log is emptied last.
    ClearKeyState();
    log.clear();
  }
  ~PanelWidgetTest() override { ClearKeyState(); }
  void Log(const std::string& line) { log.push_back(line); }

  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local(x, y);
    // Qt's buttons value is the state after the event: a release no longer holds its button, and a
    // move sent here is a plain hover.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, local, panel.Display()->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                      held, modifiers);
    QApplication::sendEvent(panel.Display(), &event);
  }
  void Leave() {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(panel.Display(), &event);
  }

  PanelWidget panel;
  std::vector<std::string> log;
  std::function<void()> onDouble;
};

using Lines = std::vector<std::string>;

// A press away from the last reported point is preceded by a move: 30,40 after 10,20 logs "move
// 30,40", while the press at 10,20 right after a move there adds none. Qt sends the second press
// of a double click as the double click itself, so the panel has to add the "down" that pairs with
// the last "up".
TEST_F(PanelWidgetTest, DoubleClickIsFollowedByAPressAndPressesByAMove) {
  Mouse(QEvent::MouseMove, 10, 20);
  Mouse(QEvent::MouseButtonPress, 10, 20);
  Mouse(QEvent::MouseButtonRelease, 10, 20);
  Mouse(QEvent::MouseButtonDblClick, 10, 20);
  Mouse(QEvent::MouseButtonRelease, 10, 20);
  Mouse(QEvent::MouseButtonPress, 30, 40, Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, 30, 40, Qt::RightButton);
  EXPECT_EQ(log, (Lines{"move 10,20", "down 10,20 b1", "up 10,20 b1", "double 10,20", "down 10,20 b1", "up 10,20 b1",
                      "move 30,40", "down 30,40 b2", "up 30,40 b2"}));
}

// The first Leave comes with the middle button held and logs nothing, so the drag goes on and its
// release at x 250, beyond the panel's width of 200, still arrives. The second Leave has no button
// held and becomes the move to -1,-1.
TEST_F(PanelWidgetTest, LeaveIsAMoveOutsideOnlyWithoutAHeldButton) {
  Mouse(QEvent::MouseButtonPress, 5, 5, Qt::MiddleButton);
  Leave();
  Mouse(QEvent::MouseButtonRelease, 250, 5, Qt::MiddleButton);
  Leave();
  Mouse(QEvent::MouseButtonPress, 7, 8);
  EXPECT_EQ(log, (Lines{"move 5,5", "down 5,5 b4", "up 250,5 b4", "move -1,-1", "move 7,8", "down 7,8 b1"}));
}

TEST_F(PanelWidgetTest, ModifiersOfMouseEventsReachTheKeyState) {
  std::vector<bool> altSeen;
  PanelCallbacks c;
  c.down = [&](int, int, neet::TButtonType) { altSeen.push_back(neet::IsKeydown(VK_MENU)); };
  c.move = [&](int, int) { altSeen.push_back(neet::IsKeydown(VK_SHIFT)); };
  panel.SetCallbacks(c);
  Mouse(QEvent::MouseButtonPress, 3, 3, Qt::LeftButton, Qt::AltModifier);  // move (Shift up), down
  Mouse(QEvent::MouseMove, 4, 4, Qt::NoButton, Qt::ShiftModifier);
  Mouse(QEvent::MouseButtonPress, 9, 9, Qt::RightButton, Qt::NoModifier);
  // Moves record Shift and downs record Alt, in one list: move 3,3 false, down true, move 4,4
  // true, then move 9,9 false and down false because the last press carries no modifiers.
  EXPECT_EQ(altSeen, (std::vector<bool>{false, true, true, false, false}));
  EXPECT_FALSE(neet::IsKeydown(VK_MENU));

  SetKeyDown(VK_RSHIFT, true);  // a side already recorded stays
  QWheelEvent wheel(QPointF(6, 7), QPointF(6, 7), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(panel.Display(), &wheel);
  EXPECT_TRUE(IsKeyDown(VK_RSHIFT));
  EXPECT_TRUE(IsKeyDown(VK_SHIFT));
}

TEST_F(PanelWidgetTest, ADialogOpenedByADoubleClickLeavesNoDragArmed) {
  bool answered = false;
  onDouble = [&] {
    // exec() blocks until the dialog closes, so the timer has to be set first; it fires inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        answered = true;
        static_cast<QDialog*>(modal)->reject();
      }
    });
    QDialog dialog;
    dialog.exec();
  };
  Mouse(QEvent::MouseMove, 10, 20);
  Mouse(QEvent::MouseButtonPress, 10, 20);
  Mouse(QEvent::MouseButtonRelease, 10, 20);
  Mouse(QEvent::MouseButtonDblClick, 10, 20);
  EXPECT_TRUE(answered);
  // The "up" is logged although no second release was sent: the panel ends the click itself once
  // the callback returns.
  EXPECT_EQ(log, (Lines{"move 10,20", "down 10,20 b1", "up 10,20 b1", "double 10,20", "down 10,20 b1", "up 10,20 b1"}));
  log.clear();
  Mouse(QEvent::MouseButtonRelease, 10, 20);  // a late release from Qt is dropped
  Mouse(QEvent::MouseMove, 50, 60);
  Leave();
  EXPECT_EQ(log, (Lines{"move 50,60", "move -1,-1"}));
}

TEST_F(PanelWidgetTest, WheelResizeAndUserScrolling) {
  std::vector<int> scrolled;
  PanelCallbacks c;
  c.wheel = [this](int x, int y, int delta) { Log(At("wheel", x, y) + " " + std::to_string(delta)); };
  c.resize = [this](int w, int h) { Log(At("resize", w, h)); };
  c.scrolled = [&](int position) { scrolled.push_back(position); };
  panel.SetCallbacks(c);
  QWheelEvent wheel(QPointF(6, 7), QPointF(6, 7), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(panel.Display(), &wheel);
  panel.resize(300, 150);
  QApplication::processEvents();
  const int barWidth = panel.VScrollBarWidget()->width();
  // The callback reports the display's size, not the panel's: the vertical bar takes its width out
  // of the 300.
  EXPECT_EQ(log, (Lines{"wheel 6,7 -120", At("resize", 300 - barWidth, 150)}));

  panel.VScrollBar()->SetRange(0, 1000);
  panel.VScrollBar()->SetPage(100);
  panel.VScrollBar()->SetPosition(40);
  panel.VScrollBarWidget()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // One entry shows that SetRange, SetPage and SetPosition reported nothing; only the step, made
  // as a user would make it, did.
  ASSERT_EQ(scrolled.size(), 1u);
  EXPECT_GT(scrolled[0], 40);
}

}  // namespace
}  // namespace platform
