// The brush list hosted in a panel host and driven by Qt mouse events, the
// way the brush window hosts it: a brush dragged onto a closed group's
// header joins the group, and the shown list has the group open.
// Engine headers before Qt's: Qt defines `slots` as a word of its own.
#include "engine/panels/brush_list_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>
#include <vector>

#include "platform/os/key_state.h"
#include "platform/qt/panel_widget.h"

namespace neet {
namespace {

class HostedBrushList : public ::testing::Test {
 protected:
  HostedBrushList() {
    platform::ClearKeyState();
    for (int i = 0; i < 3; ++i) brushes.push_back(std::make_shared<CBrushInfo>());
    brushes[0]->group = 0;  // rows: "Inks" (closed), brush 1, brush 2
    list.groups.push_back({false, L"Inks"});
    list.previewOn = false;
    list.Initialize(panel.VScrollBar(), 0, &brushes);
    platform::PanelCallbacks c;
    c.resize = [this](int w, int h) {
      list.OnResize(w, h, 170, 64);
      list.UpdateView(panel.Display(), false);
    };
    c.down = [this](int x, int y, TButtonType b) {
      list.OnMouseDown(x, y, b);
      list.UpdateView(panel.Display(), false);
    };
    c.move = [this](int x, int y) {
      list.OnMouseMove(x, y, btnLeft);
      list.UpdateView(panel.Display(), false);
    };
    c.up = [this](int x, int y, TButtonType b) {
      list.OnMouseUp(x, y, b);
      list.UpdateView(panel.Display(), false);
    };
    panel.SetCallbacks(c);
    panel.resize(300, 400);
    panel.show();
    QApplication::processEvents();
  }
  ~HostedBrushList() override { platform::ClearKeyState(); }

  void Mouse(QEvent::Type type, int x, int y) {
    const QPointF local(x, y);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, panel.Display()->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(panel.Display(), &event);
  }
  // Red of the pixel (x, y) the panel shows.
  int ShownRed(int x, int y) {
    const int w = x + 1, h = y + 1;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    panel.Display()->Read(pixels.data(), w, h);
    return pixels[(size_t(y) * size_t(w) + size_t(x)) * 4 + 2];
  }

  BrushList brushes;
  CMangaBrushListView list;
  platform::PanelWidget panel;
};

TEST_F(HostedBrushList, DragOntoAClosedGroupHeader) {
  // Below the triangle's centre: inside it when it points down (open), not
  // when it points right (closed).
  EXPECT_GT(ShownRed(10, 13), 0xc0) << "closed at first";
  Mouse(QEvent::MouseButtonPress, 150, 30);
  Mouse(QEvent::MouseMove, 150, 20);
  Mouse(QEvent::MouseMove, 150, 10);
  Mouse(QEvent::MouseButtonRelease, 150, 10);
  EXPECT_EQ(brushes[1]->group, 0);
  EXPECT_TRUE(list.groups[0].expand);
  EXPECT_FALSE(list.dragging);
  EXPECT_LT(ShownRed(10, 13), 0x40) << "the header is shown open";
  EXPECT_EQ(list.ListNum(), 4);
}

}  // namespace
}  // namespace neet
