// The navigator: preview placement and scaling, the view frame (axis-aligned
// and turned), busy and empty documents, and the drags handed to the hub.
#include "engine/panels/navi_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/manga_event.h"
#include "tests/view/view_fixture.h"

namespace neet {
namespace {

constexpr uint32_t kBackground = 0xff808080;

// A document of docW × docH with its view (client 200 × 150), its hub, and
// a navigator of panelW × panelH below a tool bar of toolBar pixels.
struct Navi {
  Navi(int docW, int docH, int panelW, int panelH, int toolBar = 0) : f(docW, docH, 200, 150) {
    hub.Initialize(&f.view, &tool, &undo, &control, nullptr);
    navi.Initialize(toolBar);
    navi.OnResize(&f.view, panelW, panelH, false);
  }
  uint32_t At(int x, int y) const { return navi.Image().PixelGet(x, y).Value(); }
  void Centre(double& x, double& y) const { f.view.GetViewCenter(x, y); }

  ViewFixture<> f;
  CMangaTool tool;
  CMangaUndo undo;
  CMangaControl control;
  CMangaEvent hub;
  CMangaNaviView navi;
  RecordingDisplay window;
  RecordingDisplay canvas;
};

TEST(NaviView, PreviewFitsAndCentres) {
  Navi n(2000, 1000, 200, 200);
  const CImage32& preview = n.f.document->NaviPreview();
  EXPECT_EQ(preview.Width(), 200);
  EXPECT_EQ(preview.Height(), 100);
  int ox = -1, oy = -1;
  n.navi.NaviImgPos(&n.f.view, &ox, &oy);
  EXPECT_EQ(ox, 0);
  EXPECT_EQ(oy, 50);
  // The render is the document on its paper; the merged image is clean.
  EXPECT_EQ(preview.PixelGet(100, 50).Value(), kPaper);
  EXPECT_TRUE(n.f.document->Merged().DirtyRect()->IsNull());
  n.navi.UpdateView(&n.window, &n.f.view);
  EXPECT_EQ(n.At(100, 20), kBackground);
  EXPECT_EQ(n.At(5, 55), kPaper);
}

// Smooth scaling averages a one-pixel black and white stripe pattern into
// grey; the fast stretch picks whole source pixels.
TEST(NaviView, SmoothUpToTheLimitOrWhenAsked) {
  struct Case {
    int w, h;
    bool smooth, grey;
  } cases[] = {
      {200, 100, false, true},   // 20,000 pixels
      {320, 320, false, true},   // 102,400: the last smooth size
      {400, 300, false, false},  // 120,000
      {400, 300, true, true},
  };
  for (const Case& c : cases) {
    CImage32 source(c.w * 2, c.h * 2);
    for (int y = 0; y < source.Height(); ++y)
      for (int x = 0; x < source.Width(); ++x) source.PixelSet(x, y, Bpp32(x & 1 ? 0xffffffffu : 0xff000000u));
    CImage32 target(c.w, c.h);
    CMangaNaviView::Draw(&target, &source, c.smooth);
    const TBpp32 p = target.PixelGet(c.w / 2, c.h / 2);
    const bool grey = p.r > 100 && p.r < 156;
    EXPECT_EQ(grey, c.grey) << c.w << "x" << c.h << " smooth " << c.smooth;
  }
}

TEST(NaviView, AxisAlignedFrameIsTripleOutline) {
  Navi n(2000, 1000, 200, 200);
  n.f.view.SetViewCenter(1000, 500);
  n.navi.UpdateView(&n.window, &n.f.view);
  // Client 200 × 150 at zoom 1 about (1000, 500), scale 0.1: the outline
  // starts at (90, 50 + 42) and is 20 × 15 (extents 19 × 14).
  EXPECT_EQ(n.At(90, 92), 0xffff0000u);
  EXPECT_EQ(n.At(109, 106), 0xffff0000u);
  EXPECT_EQ(n.At(91, 93), 0xffff0000u);
  EXPECT_EQ(n.At(108, 105), 0xffff0000u);
  const TBpp32 inner = n.navi.Image().PixelGet(92, 94);  // white at 96 over the paper
  EXPECT_GT(inner.b, (kPaper & 0xff));
  EXPECT_LT(inner.r, 0xff);
  EXPECT_EQ(n.At(100, 100), kPaper);  // inside the frame
  EXPECT_EQ(n.At(89, 92), kPaper);
  ASSERT_EQ(n.window.areas.size(), 1u);
  EXPECT_EQ(n.window.areas[0].y, 0);
}

TEST(NaviView, TurnedFrameHasWhiteShadowUnderRed) {
  Navi n(2000, 1000, 200, 200, 10);
  n.f.view.SetViewCenter(1000, 500);
  n.f.view.info->SetRot(0.5);
  n.navi.UpdateView(&n.window, &n.f.view);
  // The anti-aliased edges: reddish pixels, and whitish ones of the
  // shadow; neither colour is in the paper or the background.
  auto count = [&](auto wanted) {
    int k = 0;
    for (int y = 0; y < n.navi.Image().Height(); ++y)
      for (int x = 0; x < n.navi.Image().Width(); ++x) k += wanted(n.navi.Image().PixelGet(x, y));
    return k;
  };
  auto reddish = [](TBpp32 p) { return p.r > 180 && p.g < 90; };
  auto whitish = [](TBpp32 p) { return p.r > 180 && p.g > 180 && p.b > 180; };
  EXPECT_GT(count(reddish), 40);
  EXPECT_GT(count(whitish), 20);
  // Turned back to 0 the frame is the plain outline again: no shadow.
  n.f.view.info->SetRot(0);
  n.navi.UpdateView(&n.window, &n.f.view);
  EXPECT_EQ(count(whitish), 0);
  ASSERT_EQ(n.window.areas.size(), 2u);
  EXPECT_EQ(n.window.areas[0].y, 10);
}

TEST(NaviView, BusyDocumentShowsNothing) {
  Navi n(400, 300, 100, 100);
  n.f.document->SetBusy(true);
  n.navi.UpdateView(&n.window, &n.f.view);
  EXPECT_TRUE(n.window.areas.empty());
}

TEST(NaviView, WithoutDocumentBackgroundOnlyAndPressesOnlyMark) {
  CMangaNaviView navi;
  navi.Initialize(10);
  navi.SetBGColor(Bpp32(0xff123456u));
  navi.OnResize(nullptr, 40, 30, false);
  RecordingDisplay window;
  navi.UpdateView(&window, nullptr);
  EXPECT_TRUE(navi.Image().IsFlat(Bpp32(0xff123456u)));
  EXPECT_EQ(navi.Image().Height(), 30);
  ASSERT_EQ(window.areas.size(), 1u);
  EXPECT_EQ(window.areas[0].y, 0);
  navi.OnMouseDown(&window, nullptr, nullptr, 5, 5, btnLeft);
  EXPECT_TRUE(navi.Dragging());
  navi.OnMouseUp(&window, nullptr, nullptr, 5, 5, btnLeft);
  EXPECT_FALSE(navi.Dragging());
}

TEST(NaviView, LeftDragCentresViewOnPointedPoint) {
  Navi n(2000, 1000, 200, 220, 20);  // image 200 × 200, preview at (0, 50)
  n.navi.OnMouseDown(&n.window, &n.canvas, &n.hub, 50, 20 + 50 + 30, btnLeft);
  double x, y;
  n.Centre(x, y);
  EXPECT_NEAR(x, 500, 1);
  EXPECT_NEAR(y, 300, 1);
  n.navi.OnMouseMove(&n.window, &n.canvas, &n.hub, 150, 20 + 50 + 80, btnLeft);
  n.Centre(x, y);
  EXPECT_NEAR(x, 1500, 1);
  EXPECT_NEAR(y, 800, 1);
  EXPECT_FALSE(n.canvas.areas.empty());  // the canvas was redrawn
  n.navi.OnMouseUp(&n.window, &n.canvas, &n.hub, 150, 150, btnLeft);
  EXPECT_FALSE(n.navi.Dragging());
}

TEST(NaviView, RightDragZoomsAboutRememberedCentre) {
  Navi n(2000, 1000, 200, 200);
  n.f.view.SetViewCenter(700, 400);
  const double z0 = n.f.view.info->zoom;
  n.navi.OnMouseDown(&n.window, &n.canvas, &n.hub, 30, 100, btnRight);
  EXPECT_DOUBLE_EQ(n.f.view.info->zoom, z0);  // delta 0 at the press
  n.navi.OnMouseMove(&n.window, &n.canvas, &n.hub, 150, 90, btnRight);  // up 10: delta +10
  EXPECT_NEAR(n.f.view.info->zoom, z0 * 0.9, 1e-9);
  n.navi.OnMouseMove(&n.window, &n.canvas, &n.hub, 10, 80, btnRight);
  EXPECT_NEAR(n.f.view.info->zoom, z0 * 0.81, 1e-9);
  double x, y;
  n.Centre(x, y);
  EXPECT_NEAR(x, 700, 1);  // the pointer's x plays no part
  EXPECT_NEAR(y, 400, 1);
  EXPECT_EQ(n.navi.RememberedX(), 700);
  EXPECT_EQ(n.navi.RememberedY(), 400);
}

// A panel with no room for a preview (no height below the tool bar) moves
// nothing.
TEST(NaviView, EmptyPreviewMovesNothing) {
  struct Case {
    int docW, docH, panelW, panelH, toolBar;
  } cases[] = {
      {400, 300, 100, 20, 20},
      {400, 300, 100, 10, 20},
  };
  for (const Case& c : cases) {
    Navi n(c.docW, c.docH, c.panelW, c.panelH, c.toolBar);
    EXPECT_FALSE(n.navi.HasPreview());
    n.f.view.SetViewCenter(c.docW / 3, c.docH / 3);
    double x0, y0, x, y;
    n.Centre(x0, y0);
    n.navi.OnMouseDown(&n.window, &n.canvas, &n.hub, 60, 5, btnLeft);
    n.navi.OnMouseMove(&n.window, &n.canvas, &n.hub, 90, 50, btnLeft);
    n.navi.OnMouseUp(&n.window, &n.canvas, &n.hub, 90, 50, btnLeft);
    n.Centre(x, y);
    EXPECT_DOUBLE_EQ(x, x0) << c.docW << " " << c.panelH;
    EXPECT_DOUBLE_EQ(y, y0);
    double ix = 1, iy = 1;
    n.navi.ClientToImage(&n.f.view, 10, 10, &ix, &iy);
    EXPECT_EQ(ix, 0);
    EXPECT_EQ(iy, 0);
  }
}

// A page so thin that its fitted preview would be less than a pixel wide
// (a one-pixel strip) still shows as a line one pixel thick, and pointing
// along it moves the view there.
TEST(NaviView, AThinPageShowsAsALineThatMovesTheView) {
  const struct {
    int docW, docH;
  } cases[] = {{20000, 10}, {1, 5000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.docW) + " x " + std::to_string(c.docH));
    Navi n(c.docW, c.docH, 100, 100);
    ASSERT_TRUE(n.navi.HasPreview());
    const CImage32& preview = n.f.document->NaviPreview();
    EXPECT_EQ(std::min(preview.Width(), preview.Height()), 1);
    EXPECT_EQ(std::max(preview.Width(), preview.Height()), 100);
    int ox = -1, oy = -1;
    n.navi.NaviImgPos(&n.f.view, &ox, &oy);
    n.navi.UpdateView(&n.window, &n.f.view);
    EXPECT_EQ(n.At(ox, oy), kPaper) << "the page is shown";
    // Three quarters along the strip.
    const bool wide = c.docW > c.docH;
    n.navi.OnMouseDown(&n.window, &n.canvas, &n.hub, wide ? 75 : ox, wide ? oy : 75, btnLeft);
    n.navi.OnMouseUp(&n.window, &n.canvas, &n.hub, wide ? 75 : ox, wide ? oy : 75, btnLeft);
    double x = 0, y = 0;
    n.Centre(x, y);
    EXPECT_NEAR(wide ? x : y, 0.75 * (wide ? c.docW : c.docH), 0.02 * (wide ? c.docW : c.docH));
  }
}

}  // namespace
}  // namespace neet
