// A button let go where the widget never heard of it: the drag ends once,
// at the last place it saw, whether the window lost the focus or a later
// move shows the button up; a late release from Qt is dropped.
#include "platform/qt/mouse_order.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QMouseEvent>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/key_state.h"

namespace platform {
namespace {

std::string At(const char* what, int x, int y) { return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y); }

struct MouseOrderTest : ::testing::Test {
  MouseOrderTest() {
    MouseHandlers h;
    h.down = [this](int x, int y, neet::TButtonType b) { log.push_back(At("down", x, y) + " b" + std::to_string(int(b))); };
    h.up = [this](int x, int y, neet::TButtonType b) {
      log.push_back(At(order.EndingLostRelease() ? "up (lost)" : "up", x, y) + " b" + std::to_string(int(b)));
    };
    h.move = [this](int x, int y) { log.push_back(At("move", x, y)); };
    order.SetHandlers(h);
  }
  ~MouseOrderTest() override { ClearKeyState(); }
  void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF p(x, y);
    QMouseEvent event(type, p, p, button, held, Qt::NoModifier);
    order.Handle(&event);
  }
  void Press(int x, int y, Qt::MouseButton b) { Mouse(QEvent::MouseButtonPress, x, y, b, b); }
  void Release(int x, int y, Qt::MouseButton b) { Mouse(QEvent::MouseButtonRelease, x, y, b, Qt::NoButton); }
  void Move(int x, int y, Qt::MouseButtons held) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton, held); }
  void Deactivate() {
    QEvent event(QEvent::WindowDeactivate);
    order.Handle(&event);
  }

  MouseOrder order;
  std::vector<std::string> log;
};

TEST_F(MouseOrderTest, ALostReleaseEndsTheDragOnceAtItsLastPlace) {
  struct Case {
    const char* what;
    Qt::MouseButton button;
    bool endLost;
    std::function<void(MouseOrderTest&, Qt::MouseButton)> lose;  // after a drag to (20, 10)
    std::vector<std::string> expected;
  } cases[] = {
      {"move shows the left button up", Qt::LeftButton, true, [](MouseOrderTest& t, Qt::MouseButton) { t.Move(30, 12, Qt::NoButton); },
       {"up (lost) 20,10 b1", "move 30,12"}},
      {"move shows the right button up", Qt::RightButton, true,
       [](MouseOrderTest& t, Qt::MouseButton) { t.Move(30, 12, Qt::LeftButton); }, {"up (lost) 20,10 b2", "move 30,12"}},
      {"window deactivated", Qt::LeftButton, true,
       [](MouseOrderTest& t, Qt::MouseButton) {
         t.Deactivate();
         t.Move(30, 12, Qt::NoButton);
       },
       {"up (lost) 20,10 b1", "move 30,12"}},
      // Panels keep their drags until the release itself.
      {"move without the option", Qt::LeftButton, false,
       [](MouseOrderTest& t, Qt::MouseButton) { t.Move(30, 12, Qt::NoButton); }, {"move 30,12", "up 30,12 b1"}},
      {"deactivated without the option", Qt::LeftButton, false, [](MouseOrderTest& t, Qt::MouseButton) { t.Deactivate(); },
       {"up 30,12 b1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    order.SetEndLostReleases(c.endLost);
    Move(10, 10, Qt::NoButton);
    Press(10, 10, c.button);
    Move(20, 10, c.button);
    log.clear();
    c.lose(*this, c.button);
    Release(30, 12, c.button);  // late, or the real one
    Deactivate();               // nothing held any more
    EXPECT_EQ(log, c.expected);

    // The next drag of that button is whole again.
    log.clear();
    Press(40, 40, c.button);
    Release(40, 40, c.button);
    const std::string b = " b" + std::to_string(c.button == Qt::LeftButton ? 1 : 2);
    EXPECT_EQ(log, (std::vector<std::string>{"move 40,40", "down 40,40" + b, "up 40,40" + b}));
    log.clear();
  }
}

// Qt's second press of a quick pair comes as a double click: the left
// button's is one, the others' a plain press, as on the desktop these
// windows were designed for.
TEST_F(MouseOrderTest, OnlyTheLeftButtonDoubleClicks) {
  MouseHandlers h;
  h.down = [this](int, int, neet::TButtonType b) { log.push_back("down b" + std::to_string(int(b))); };
  h.up = [this](int, int, neet::TButtonType b) { log.push_back("up b" + std::to_string(int(b))); };
  h.doubleClick = [this](int, int, neet::TButtonType b) { log.push_back("double b" + std::to_string(int(b))); };
  order.SetHandlers(h);
  for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(int(b));
    log.clear();
    Press(5, 5, b);
    Release(5, 5, b);
    Mouse(QEvent::MouseButtonDblClick, 5, 5, b, b);
    Release(5, 5, b);
    const std::string n = std::to_string(b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : 4);
    std::vector<std::string> expected = {"down b" + n, "up b" + n, "down b" + n, "up b" + n};
    if (b == Qt::LeftButton) expected.insert(expected.begin() + 2, "double b1");
    EXPECT_EQ(log, expected);
  }
}

}  // namespace
}  // namespace platform
