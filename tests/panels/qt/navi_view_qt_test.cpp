// The navigator hosted in a panel widget and bound to a document window's
// hub: a real left drag moves the document view.
#include <gtest/gtest.h>

// The engine headers come before Qt's: Qt defines `slots` as a macro, and
// the view's scroll cache has a member of that name.
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event.h"
#include "engine/panels/navi_view.h"
#include "tests/view/view_fixture.h"

#include <QApplication>
#include <QTest>

#include "platform/qt/panel_widget.h"

namespace neet {
namespace {

TEST(NaviViewWindow, LeftDragMovesViewCentreUnderPointer) {
  ViewFixture<> f(2000, 1000, 200, 150);
  CMangaTool tool;
  CMangaUndo undo;
  CMangaControl control;
  CMangaEvent hub;
  hub.Initialize(&f.view, &tool, &undo, &control, nullptr);

  constexpr int kToolBar = 20;
  CMangaNaviView navi;
  navi.Initialize(kToolBar);
  platform::PanelWidget panel;
  TButtonType held = btnLeft;
  platform::PanelCallbacks c;
  c.resize = [&](int w, int h) {
    navi.OnResize(&f.view, w, h, false);
    navi.UpdateView(panel.Display(), &f.view);
  };
  c.down = [&](int x, int y, TButtonType b) {
    held = b;
    navi.OnMouseDown(panel.Display(), &f.display, &hub, x, y, b);
  };
  c.move = [&](int x, int y) { navi.OnMouseMove(panel.Display(), &f.display, &hub, x, y, held); };
  c.up = [&](int x, int y, TButtonType b) { navi.OnMouseUp(panel.Display(), &f.display, &hub, x, y, b); };
  panel.SetCallbacks(c);
  panel.resize(220, 240);
  panel.show();
  QApplication::processEvents();

  const int w = panel.Display()->width(), h = panel.Display()->height();
  ASSERT_TRUE(navi.HasPreview());
  int ox, oy;
  navi.NaviImgPos(&f.view, &ox, &oy);
  const double s = double(f.document->NaviPreview().Width()) / 2000;

  // Press at one point, drag to another: the view follows the pointer.
  const QPoint from(ox + 40, kToolBar + oy + 20), to(ox + w / 2 + 30, kToolBar + oy + 60);
  QTest::mousePress(panel.Display(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(panel.Display(), to);
  QTest::mouseRelease(panel.Display(), Qt::LeftButton, Qt::NoModifier, to);
  double cx, cy;
  f.view.GetViewCenter(cx, cy);
  EXPECT_NEAR(cx, (to.x() - ox) / s, 1.0) << w << "x" << h;
  EXPECT_NEAR(cy, (to.y() - kToolBar - oy) / s, 1.0);
  EXPECT_FALSE(navi.Dragging());
  EXPECT_FALSE(f.display.areas.empty());  // the canvas was redrawn
}

}  // namespace
}  // namespace neet
