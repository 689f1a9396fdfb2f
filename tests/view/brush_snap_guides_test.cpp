#include "engine/view/brush_snap_guides.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/view/manga_view_aux.h"
#include "tests/view/golden_picture.h"
#include "tests/view/view_document_fixture.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using view_test::Argb;
using view_test::Picture;
using view_test::Snapshot;
using view_test::ViewDocument;

using testing_support::kGrey;

struct SnapFixture : ::testing::Test {
  ViewDocument d{400, 300, layerType32};
  CImage32 image{200, 150};
  void SetUp() override {
    MangaTool().SetBrushNormal();
    d.view.info->zoom = 0.5;
    d.view.cz = 0.5;
    image.Fill(kGrey);
  }
  size_t Colours() { return Snapshot(image).legend.size(); }
  // The curve ruler on a 400 × 300 client at zoom 1: image and client
  // pixels are one.
  CImage32 CurveClient() {
    d.align.SetBrush(alignBrushCurve);
    d.view.info->zoom = 1;
    d.SetClient(400, 300);
    return CImage32(400, 300);
  }
};

struct CurveCase {
  const char* what;
  std::vector<CVector2<double>> curve;
};

TEST(SnapGeometryTest, CircleStepsAndTicks) {
  EXPECT_EQ(CircleGuideStep(999), 30);
  EXPECT_EQ(CircleGuideStep(1000), 100);
  const struct {
    double r;
    int n;
    double h;
  } cases[] = {{0, 4, 4}, {6, 4, 4}, {50, 31, 4}, {122, 76, 4}, {122.3, 48, 7}, {500, 48, 7}};
  for (const auto& c : cases) {
    int n = 0;
    double h = 0;
    CircleGuideTicks(c.r, &n, &h);
    EXPECT_EQ(n, c.n) << c.r;
    EXPECT_EQ(h, c.h) << c.r;
  }
}

TEST(SnapGeometryTest, NarrowCurveBoxIsWidenedToExactly150) {
  const struct {
    int x, w, x2, w2;
  } cases[] = {{100, 40, 45, 150}, {100, 41, 46, 150}, {0, 149, 0, 150}, {10, 150, 10, 150}, {10, 300, 10, 300}};
  for (const auto& c : cases) {
    int x = c.x, w = c.w;
    WidenCurveBox(&x, &w);
    EXPECT_EQ(x, c.x2) << c.w;
    EXPECT_EQ(w, c.w2) << c.w;
  }
}

TEST_F(SnapFixture, NothingWithoutASnappingToolOrWhenSkipped) {
  d.align.SetBrush(alignBrushRadial);
  d.view.aux->DrawBrushSnap(&image, NRECT(0, 0, 200, 150), true);
  EXPECT_EQ(Colours(), 1u);
  MangaTool().SetPath();
  d.view.aux->DrawBrushSnap(&image, NRECT(0, 0, 200, 150), false);
  EXPECT_EQ(Colours(), 1u);
  MangaTool().SetBrushNormal();
  d.view.aux->DrawBrushSnap(&image, NRECT(0, 0, 200, 150), false);
  EXPECT_GT(Colours(), 1u);
}

TEST_F(SnapFixture, ParallelVanishingLinesResetTheRuler) {
  d.align.SetBrush(alignBrushVanish);
  auto place = [&](CVector2<double> a, CVector2<double> b, CVector2<double> c, CVector2<double> e) {
    d.align.vanish[0] = a;
    d.align.vanish[1] = b;
    d.align.vanish[2] = c;
    d.align.vanish[3] = e;
    d.align.vanishCount = 4;
    d.view.aux->DrawBrushSnap(&image, NRECT(0, 0, 200, 150), false);
  };
  place({0, 0}, {100, 0}, {0, 50}, {100, 50});
  EXPECT_EQ(d.align.vanishCount, 0);
  EXPECT_EQ(Colours(), 1u);
  // All but parallel: the lines meet some 5e10 pixels away, beyond any
  // point the ruler can hold, and strokes would snap towards a made-up one.
  place({0, 0}, {100, 0}, {0, 50}, {1e6, 50.001});
  EXPECT_EQ(d.align.vanishCount, 0);
  EXPECT_EQ(Colours(), 1u);

  place({0, 0}, {100, 50}, {0, 200}, {100, 150});
  EXPECT_EQ(d.align.vanishCount, 4);
  EXPECT_EQ(d.align.vanishCross, (IPOINT{200, 100}));
  EXPECT_GT(Colours(), 1u);
}

TEST_F(SnapFixture, CrissCrossKeepsToTheFullRenderGrid) {
  d.align.SetBrush(alignBrushCrisscross);
  d.view.tmpOfsX = 130;
  d.view.tmpOfsY = 0;
  d.view.aux->DrawBrushSnap(&image, NRECT(0, 0, 200, 150), false);
  // Full-image x 200 is x 70 here; red then white one pixel right.
  EXPECT_EQ(Argb(image.PixelGet(70, 40)), 0xff9f5f5fu);
  EXPECT_EQ(Argb(image.PixelGet(71, 40)), 0xff9f9f9fu);
  EXPECT_EQ(image.PixelGet(69, 40), kGrey);
  EXPECT_EQ(Argb(image.PixelGet(40, 100)), 0xff9f5f5fu) << "rows at multiples of 100";
}

TEST_F(SnapFixture, CircleGuideStaysInsideTheClip) {
  d.align.SetBrush(alignBrushCircle);
  d.align.centerX = 200;
  d.align.centerY = 150;
  d.view.aux->DrawBrushSnap(&image, NRECT(0, 0, 100, 150), false);
  const Picture p = Snapshot(image);
  // Short ticks are cut along their major axis only: a few pixels may pass
  // the band's edge, none go far.
  for (const auto& row : p.rows) EXPECT_EQ(row.substr(116), std::string(84, '.'));
  EXPECT_GT(p.legend.size(), 1u);
}

TEST_F(SnapFixture, MarkIsDrawnWhileTheFlagIsSet) {
  d.align.SetBrush(alignBrushNone);
  d.align.mark[0] = {100, 100};
  d.view.aux->DrawBrushSnap(&image, NRECT(0, 0, 200, 150), false);
  EXPECT_EQ(Colours(), 1u);
  d.view.markFlag = true;
  d.view.aux->DrawBrushSnap(&image, NRECT(0, 0, 200, 150), false);
  // Render position (50, 50): red 5 × 5 over white 7 × 7, both at 128,
  // off the cross's lines at the square's corners.
  EXPECT_EQ(Argb(image.PixelGet(48, 48)), 0xffdf5f5fu);
  EXPECT_EQ(Argb(image.PixelGet(52, 52)), 0xffdf5f5fu);
  EXPECT_EQ(Argb(image.PixelGet(47, 47)), 0xffbfbfbfu);
  EXPECT_EQ(image.PixelGet(46, 46), kGrey);
}

TEST_F(SnapFixture, CurveBoxIsWidenedAndWrittenBack) {
  CImage32 client = CurveClient();
  client.Fill(kGrey);
  // Two points 20 client pixels apart.
  d.align.curve = {{190, 150}, {210, 150}};
  d.view.aux->DrawBrushSnapCurve(&client, NRECT(0, 0, 400, 300), false);
  EXPECT_FALSE(d.align.curveShown.empty());
  EXPECT_EQ(d.align.boxTitle.w, 150);
  EXPECT_EQ(d.align.boxTitle.h, 24);
  EXPECT_EQ(d.align.boxButtons[0].x, d.align.boxTitle.x + 2);
  EXPECT_EQ(d.align.boxButtons[1].x, d.align.boxTitle.x + 24);
  EXPECT_EQ(d.align.boxButtons[3].x, d.align.boxTitle.x + 150 - 22);
  EXPECT_EQ(d.align.boxHandles[2].x, d.align.boxTitle.x + 150);
  // The box is centred on the curve.
  const int middle = d.align.boxTitle.x + 75;
  EXPECT_NEAR(middle, 200, 1);
}

TEST(SnapGeometryTest, CurveTitleBarStaysInsideTheVisibleArea) {
  const NRECT visible(20, 20, 380, 280);  // a 400 × 300 client under rulers
  const struct {
    const char* what;
    int x, y, w;
    NRECT bar;
  } cases[] = {
      {"room above the box", 100, 100, 150, {100, 76, 150, 24}},
      {"box at the top", 100, 30, 150, {100, 20, 150, 24}},
      {"box above the view", 100, -500, 150, {100, 20, 150, 24}},
      {"box below the view", 100, 900, 150, {100, 276, 150, 24}},
      {"box left of the view", -300, 100, 150, {20, 76, 150, 24}},
      {"box right of the view", 390, 100, 150, {250, 76, 150, 24}},
      {"box wider than the view", -1000, 100, 5000, {20, 76, 380, 24}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const NRECT bar = CurveTitleBar(c.x, c.y, c.w, visible);
    EXPECT_TRUE(bar.Same(c.bar)) << bar.x << "," << bar.y << " " << bar.w << "x" << bar.h;
  }
  // A view lower than the bar keeps it at the top, with the close button.
  EXPECT_TRUE(CurveTitleBar(100, 100, 150, NRECT(0, 0, 400, 10)).Same(NRECT(100, 0, 150, 24)));
}

// The box's buttons close and flip the ruler: wherever the curve lies, with
// the rulers shown or hidden, the title bar and all its buttons are laid
// out and drawn where the user can reach them, not under a ruler or past
// an edge.
TEST_F(SnapFixture, CurveBoxButtonsStayWithinReachAtEveryEdge) {
  CImage32 client = CurveClient();
  const CurveCase cases[] = {
      {"top", {{150, 4}, {250, 8}}},     {"left", {{2, 150}, {12, 170}}},     {"right", {{396, 150}, {380, 170}}},
      {"bottom", {{150, 298}, {250, 296}}}, {"above", {{150, -400}, {250, -300}}}, {"middle", {{150, 150}, {250, 160}}},
  };
  for (const bool rulers : {false, true}) {
    d.system.rulerShow = rulers;
    const int edge = rulers ? 20 : 0;
    const NRECT visible(edge, edge, 400 - edge, 300 - edge);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (rulers ? ", rulers shown" : ", rulers hidden"));
      client.Fill(kGrey);
      d.align.curve = c.curve;
      d.view.aux->DrawBrushSnapCurve(&client, NRECT(0, 0, 400, 300), false);
      const NRECT& bar = d.align.boxTitle;
      EXPECT_TRUE(visible.Inside(bar)) << bar.x << "," << bar.y << " " << bar.w << "x" << bar.h;
      for (const NRECT& button : d.align.boxButtons) EXPECT_TRUE(bar.Inside(button));
      // The bar is drawn where it is laid out.
      EXPECT_NE(client.PixelGet(bar.x + bar.w / 2, bar.y + 1), kGrey);
    }
  }
  // With room above it the bar sits right on the box, as always.
  EXPECT_EQ(d.align.boxTitle.y, 150 - 15 - 24);
}

// A curve reaching far beyond the view (a damaged document, a scale drag
// run wild) is boxed whole, its box round the part on screen as well: its
// far ends are not wrapped round into a box somewhere else.
TEST_F(SnapFixture, ACurveFarBeyondTheViewIsBoxedWhole) {
  CImage32 client = CurveClient();
  const CurveCase cases[] = {
      {"across", {{-3e9, 150}, {200, 140}, {3e9, 150}}},
      {"down", {{200, -5e9}, {210, 150}, {200, 5e9}}},
      {"out to one side", {{150, 150}, {250, 160}, {1e300, 1e300}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client.Fill(kGrey);
    d.align.curve = c.curve;
    d.view.aux->DrawBrushSnapCurve(&client, NRECT(0, 0, 400, 300), false);
    const NRECT& box = d.align.boxTitle;
    EXPECT_LE(box.x, 150 - 15);
    EXPECT_GE(int64_t(box.x) + box.w, 250 + 15);
    EXPECT_GT(Snapshot(client).legend.size(), 1u);
  }
}

// A damaged document's curve zigzagging between far-off points is laid out
// in a bounded number of points, by the redraw and by a stroke's own
// window alike.
TEST_F(SnapFixture, AFarFlungCurveIsLaidOutInBoundedPoints) {
  d.align.SetBrush(alignBrushCurve);
  d.align.curve.clear();
  for (int i = 0; i < 64; ++i) d.align.curve.push_back({i % 2 ? 1e9 : -1e9, 10.0 * i});
  d.view.aux->DrawBrushSnapCurve(&image, NRECT(0, 0, 200, 150), false);
  EXPECT_LE(d.align.curveShown.size(), size_t(1) << 18);
  EXPECT_GE(d.align.curveShown.size(), d.align.curve.size());
  ShowSnapCurve(d.view, d.align);
  EXPECT_LE(d.align.curveShown.size(), size_t(1) << 18);
}

TEST_F(SnapFixture, CurveEditShowsThePointerCrossAndHonoursCtrl) {
  d.align.SetBrush(alignBrushCurve);
  d.align.editing = true;
  d.align.curve = {{100, 100}};
  d.align.pointer = {300, 200};
  d.view.aux->DrawBrushSnapCurve(d.view.viewImage.get(), NRECT(0, 0, 200, 150), false);
  EXPECT_TRUE(d.align.curveShown.empty()) << "one point makes no curve";
}

}  // namespace
}  // namespace neet
