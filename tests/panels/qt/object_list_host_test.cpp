// The object list hosted in a panel host and driven by Qt mouse events, the
// way the object window hosts it: a drag of the top row, with the list
// redrawn after every move.
// Engine headers before Qt's: Qt defines `slots` as a word of its own.
#include "tests/panels/object_list_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "platform/qt/panel_widget.h"

namespace neet::object_list_test {
namespace {

class HostedObjectList : public ::testing::Test {
 protected:
  HostedObjectList() : d(4) {
    platform::ClearKeyState();
    list.Initialize(panel.VScrollBar());
    platform::PanelCallbacks c;
    c.resize = [this](int w, int h) { list.OnResize(panel.Display(), &d.view, w, h); };
    c.down = [this](int x, int y, TButtonType b) { words.push_back(list.OnMouseDown(panel.Display(), &d.view, x, y, b)); };
    c.move = [this](int x, int y) { words.push_back(list.OnMouseMove(panel.Display(), &d.view, x, y)); };
    c.up = [this](int x, int y, TButtonType b) {
      words.push_back(list.OnMouseUp(panel.Display(), &d.view, &d.undo, x, y, b));
      list.UpdateView(panel.Display(), &d.view);
    };
    panel.SetCallbacks(c);
    panel.resize(320, 400);
    panel.show();
    QApplication::processEvents();
    words.clear();
  }
  ~HostedObjectList() override { platform::ClearKeyState(); }

  void Mouse(QEvent::Type type, int x, int y) {
    const QPointF local(x, y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, panel.Display()->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(panel.Display(), &event);
  }
  // The pixel (x, y) the panel shows, as 0xAARRGGBB.
  uint32_t Shown(int x, int y) {
    const int w = x + 1, h = y + 1;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    panel.Display()->Read(pixels.data(), w, h);
    const uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }

  ObjectDocument d;
  CMangaViewObject list;
  platform::PanelWidget panel;
  std::vector<int32_t> words;
};

TEST_F(HostedObjectList, DragTheTopRowDownOneRow) {
  EXPECT_EQ(Shown(30, 39), 0xff000000u) << "row 0's frame before the drag";
  Mouse(QEvent::MouseButtonPress, 150, 20);
  Mouse(QEvent::MouseMove, 150, 60);
  // Drop index 2 below source 3: rows of objects 3 and 2 move up by 10,
  // so row 1's bottom frame shows at 69 and the ground opens before row 2.
  EXPECT_EQ(Shown(30, 69), 0xff000000u);
  EXPECT_EQ(Shown(30, 75), 0xff808080u);
  EXPECT_EQ(Shown(30, 80), 0xff000000u) << "row 2 stays";
  Mouse(QEvent::MouseButtonRelease, 150, 60);
  EXPECT_EQ(words.back(), kObjectListMoved);
  EXPECT_EQ(d.Order(), L"o0,o1,o3,o2,");
  EXPECT_EQ(d.undo.Count(), 1);
  EXPECT_EQ(Shown(30, 79), 0xff000000u) << "closed again";
}

}  // namespace
}  // namespace neet::object_list_test
