// The object list hosted in a panel host and driven by Qt mouse events, the
// way the object window hosts it: a drag of the top row, with the list
// redrawn after every move.
// Engine headers before Qt's: Qt defines `slots` as a word of its own.
#include "tests/panels/object_list_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "tests/panels/qt/hosted_panel.h"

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

  void Mouse(QEvent::Type type, int x, int y) { SendPanelMouse(panel, type, x, y); }
  uint32_t Shown(int x, int y) { return PanelShown(panel, x, y); }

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
