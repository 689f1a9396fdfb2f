// The layer list hosted in a panel host and driven by Qt mouse events, the
// way the layer window hosts it: a sweep over the eyes and a drag into a
// folder, with the list redrawn after every move.
// Engine headers before Qt's: Qt defines `slots` as a word of its own.
#include "tests/panels/layer_list_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "tests/panels/qt/hosted_panel.h"

namespace neet::layer_list_test {
namespace {

class HostedLayerList : public ::testing::Test {
 protected:
  HostedLayerList() {
    platform::ClearKeyState();
    s.list.Initialize(panel.VScrollBar(), 0);
    platform::PanelCallbacks c;
    c.resize = [this](int w, int h) {
      s.list.OnResize(&s.d.view, w, h);
      s.list.UpdateView(panel.Display(), &s.d.view);
    };
    c.down = [this](int x, int y, TButtonType b) {
      CMangaViewLayerEvent event;
      words.push_back(s.list.OnMouseDown(panel.Display(), &s.d.view, x, y, b, &event));
    };
    c.move = [this](int x, int y) {
      words.push_back(s.list.OnMouseMove(&s.d.view, x, y));
      s.list.UpdateView(panel.Display(), &s.d.view);
    };
    c.up = [this](int x, int y, TButtonType b) {
      words.push_back(s.list.OnMouseUp(panel.Display(), &s.d.view, &s.d.undo, x, y, b));
      s.list.UpdateView(panel.Display(), &s.d.view);
    };
    panel.SetCallbacks(c);
    panel.resize(320, 400);
    panel.show();
    QApplication::processEvents();
    words.clear();
  }
  ~HostedLayerList() override { platform::ClearKeyState(); }

  void Mouse(QEvent::Type type, int x, int y) { SendPanelMouse(panel, type, x, y); }
  uint32_t Shown(int x, int y) { return PanelShown(panel, x, y); }

  LayerListScene s;
  platform::PanelWidget panel;
  std::vector<int32_t> words;
};

TEST_F(HostedLayerList, SweepOverThreeEyes) {
  Mouse(QEvent::MouseButtonPress, 10, LayerListScene::Mid(4));
  Mouse(QEvent::MouseMove, 11, LayerListScene::Mid(5));
  Mouse(QEvent::MouseMove, 12, LayerListScene::Mid(6));
  Mouse(QEvent::MouseMove, 12, LayerListScene::Mid(5));
  Mouse(QEvent::MouseButtonRelease, 12, LayerListScene::Mid(5));
  EXPECT_EQ(words, (std::vector<int32_t>{0, 0x40120, 0x220, 0x220, 0, 0}));  // the host's move before the press
  EXPECT_FALSE(s.d.At(kMask)->Visible());
  EXPECT_FALSE(s.d.At(kTone)->Visible());
  EXPECT_FALSE(s.d.At(kBase)->Visible());
  EXPECT_TRUE(s.d.At(kTop)->Visible());
}

TEST_F(HostedLayerList, DragIntoAFolder) {
  Mouse(QEvent::MouseButtonPress, 150, LayerListScene::Mid(0));
  Mouse(QEvent::MouseMove, 150, LayerListScene::Mid(1));  // the folder row's middle third
  // Red at 162 over the row's black outline and over white inside it.
  auto reddish = [](uint32_t p) { return (p >> 16 & 0xff) >= 0x90 && (p >> 8 & 0xff) < 0x70 && (p & 0xff) < 0x70; };
  EXPECT_TRUE(reddish(Shown(150, 40))) << std::hex << Shown(150, 40);
  EXPECT_TRUE(reddish(Shown(150, 41))) << "the frame is double";
  EXPECT_FALSE(reddish(Shown(150, 42)));
  Mouse(QEvent::MouseButtonRelease, 150, LayerListScene::Mid(1));
  EXPECT_EQ(words.back(), 0x920);
  EXPECT_EQ(s.d.Order(), L"Base,Tone,Mask,Inner,Clip,Top,Folder,");
  EXPECT_EQ(s.d.At(5)->ParentID(), 10) << "inside the folder";
  EXPECT_EQ(s.d.undo.Count(), 1);
}

}  // namespace
}  // namespace neet::layer_list_test
