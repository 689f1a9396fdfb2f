#include "engine/brush/manga_brush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/draw/dither_table.h"
#include "platform/os/random.h"
#include "tests/brush/brush_test_support.h"
#include "tests/support/fake_clock.h"

namespace neet {
namespace {

using testing_brush::Picture;
using testing_brush::Sample;
using testing_brush::SamePixels;
using testing_brush::StrokeRig;
using Rows = std::vector<std::string>;

// A pen dab of diameter 5 centred on (5.5, 5.5), without anti-aliasing.
const Rows kDisc5 = {"...........", "...........", "...........", "....###....", "...#####...", "...#####...",
                     "...#####...", "....###....", "...........", "...........", "..........."};

template <class Tile>
void FillAll(Tile& t, typename Tile::PixelType v) {
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) t.PixelSet(x, y, v);
}

Rows Inverted(Rows rows) {
  for (std::string& r : rows)
    for (char& c : r) c = c == '#' ? '.' : '#';
  return rows;
}

TEST(MangaBrushTest, DabShapes) {
  {  // pen on an 8-bit layer: black ink where the density covers
    StrokeRig rig(8, 32);
    rig.info.size = 5.0;
    rig.Point(5.5, 5.5);
    EXPECT_TRUE(rig.Draw(brushPen));
    EXPECT_EQ(Picture(*rig.buffers.Layer8(), 11, 11), kDisc5);
    EXPECT_EQ(Picture(rig.buffers.Density(), 11, 11), kDisc5);
  }
  {  // pen on a 1-bit layer sets the bits directly
    StrokeRig rig(1, 32);
    rig.info.size = 5.0;
    rig.Point(5.5, 5.5);
    EXPECT_TRUE(rig.Draw(brushPen));
    EXPECT_EQ(Picture(*rig.buffers.Layer1(), 11, 11), kDisc5);
    EXPECT_EQ(rig.buffers.Density().TileGet(0, 0), nullptr);
  }
  {  // eraser on a 1-bit layer clears them
    StrokeRig rig(1, 32);
    FillAll(*rig.buffers.Layer1(), TBpp1(1));
    rig.info.size = 5.0;
    rig.Point(5.5, 5.5);
    EXPECT_TRUE(rig.Draw(brushErase));
    EXPECT_EQ(Picture(*rig.buffers.Layer1(), 11, 11), Inverted(kDisc5));
  }
  {  // edge pen, edge width 50: the rim between r / 2 and r
    StrokeRig rig(1, 32);
    rig.brush.SetEdge();
    rig.brush.prop.values[0] = 50;
    rig.info.size = 8.0;
    rig.Point(6.0, 6.0);
    EXPECT_TRUE(rig.Draw(brushEdge));
    const Rows ring = {".............", ".............", "....####.....", "...######....", "..###..###...",
                       "..##....##...", "..##....##...", "..###..###...", "...######....", "....####.....",
                       ".............", ".............", "............."};
    EXPECT_EQ(Picture(*rig.buffers.Layer1(), 13, 13), ring);
  }
  {  // dot pen of width 2: squares from the sample points to the lower right
    StrokeRig rig(1, 16);
    rig.brush.dotWidth = 2;
    rig.Point(2.5, 2.5);
    rig.Point(6.5, 2.5);
    EXPECT_TRUE(rig.Draw(brushDot));
    EXPECT_EQ(Picture(*rig.buffers.Layer1(), 10, 5),
              (Rows{"..........", "..........", "..######..", "..######..", ".........."}));
  }
}

// A pen of radius 20 steps 0.4 pixel per pass but draws only once it is 2
// pixels (0.1 radius) from the previous drawn dab: a pen that moves 1.5
// pixels adds nothing to the first dab, one that moves 2.5 pixels a second
// dab that reaches a column further.
TEST(MangaBrushTest, DabsKeepTheirSpacingThreshold) {
  for (double move : {1.5, 2.5}) {
    StrokeRig rig(8, 64);
    rig.info.size = 40.0;
    rig.info.antiAlias = true;
    rig.Point(10.5, 32.5);
    rig.Point(10.5 + move, 32.5);
    EXPECT_TRUE(rig.Draw(brushPen));
    const int reach = rig.buffers.Density().PixelGet(31, 32).v;
    if (move < 2.0)
      EXPECT_EQ(reach, 0);
    else
      EXPECT_GT(reach, 200);
  }
}

// A segment to an absurdly distant or non-finite point is skipped rather
// than stepped along (the steps would not even advance), and so is a dab
// that far out (here on the short segment between two far points); the
// segments on either side still draw, and the update rectangle stays sane.
TEST(MangaBrushTest, AbsurdSegmentsAndDabsAreSkipped) {
  for (double far : {1e300, 1e12, std::numeric_limits<double>::infinity(), std::nan("")}) {
    StrokeRig rig(8, 64);
    rig.info.size = 4.0;
    for (double x : {5.0, 20.0, far, far, 40.0, 55.0}) rig.Point(x, 10.0);
    rig.Draw(brushPen);
    const CImageTile8& layer = *rig.buffers.Layer8();
    EXPECT_EQ(layer.PixelGet(12, 10).v, 255) << far;
    EXPECT_EQ(layer.PixelGet(47, 10).v, 255) << far;
    EXPECT_TRUE(rig.rect.Same(NRECT(1, 6, 58, 8))) << far;
  }
}

// A repeated point makes a segment of length 0, whose step in segments is
// large: it must not carry the redraw past the rest of the stroke.
TEST(MangaBrushTest, RepeatedPointsDoNotEndTheStroke) {
  StrokeRig rig(8, 64);
  rig.info.size = 10.0;
  for (double x : {10.0, 10.0, 10.0, 30.0, 50.0}) rig.Point(x, 10.0);
  EXPECT_TRUE(rig.Draw(brushPen));
  for (int x : {10, 20, 40, 50}) EXPECT_EQ(rig.buffers.Layer8()->PixelGet(x, 10).v, 255) << x;
}

TEST(MangaBrushTest, AirbrushFadesFromItsCentre) {
  StrokeRig rig(8, 64);
  rig.info.size = 20.0;  // drawn 1.4 times larger: radius 14
  rig.Point(32.5, 32.5);
  EXPECT_TRUE(rig.Draw(brushAir));
  const CImageTile8& d = rig.buffers.Density();
  EXPECT_EQ(d.PixelGet(32, 32).v, 255);
  int previous = 256;
  for (int x = 32; x < 48; ++x) {
    const int v = d.PixelGet(x, 32).v;
    EXPECT_LE(v, previous) << x;
    EXPECT_EQ(v, d.PixelGet(64 - x, 32).v) << x;  // mirror image about the centre
    EXPECT_EQ(v, d.PixelGet(32, x).v) << x;
    previous = v;
  }
  EXPECT_EQ(d.PixelGet(47, 32).v, 0);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(32, 32).v, 255);  // black ink at full density
}

TEST(MangaBrushTest, LiveUpdatesDrawTheFirstDabAtOnce) {
  StrokeRig rig(1, 32);
  rig.info.size = 5.0;
  rig.Begin(brushPen);
  TStrokePoint p = Sample(5.5, 5.5);
  ASSERT_TRUE(rig.stroke.Add(p, 1.0, true, false));
  NRECT rect;
  EXPECT_TRUE(rig.engine.Update(&rig.stroke, &rect, &rig.info, true));
  EXPECT_FALSE(rect.IsNull());
  EXPECT_EQ(Picture(*rig.buffers.Layer1(), 11, 11), kDisc5);
  EXPECT_FALSE(rig.engine.firstDab);
}

TEST(MangaBrushTest, ThirtyTwoBitPenAndProtectAlpha) {
  StrokeRig rig(32, 64);
  CImageTile32& layer = *rig.buffers.Layer32();
  const TBpp32 white = Bpp32(0xffffffff);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) layer.PixelSet(x, y, white);
  rig.info.color = Bpp32(0xffff0000);
  rig.Point(8.0, 20.5);
  rig.Point(56.0, 20.5);
  EXPECT_TRUE(rig.Draw(brushPen));
  EXPECT_EQ(layer.PixelGet(10, 20), Bpp32(0xffff0000));
  EXPECT_EQ(layer.PixelGet(50, 20), Bpp32(0xffff0000));
  EXPECT_EQ(layer.PixelGet(50, 40), TBpp32{});

  StrokeRig keep(32, 64);
  CImageTile32& kept = *keep.buffers.Layer32();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) kept.PixelSet(x, y, white);
  keep.buffers.SetProtectAlpha(true);
  keep.info.color = Bpp32(0xffff0000);
  keep.Point(8.0, 20.5);
  keep.Point(56.0, 20.5);
  EXPECT_TRUE(keep.Draw(brushPen));
  EXPECT_EQ(kept.PixelGet(10, 20), Bpp32(0xffff0000));
  EXPECT_EQ(kept.PixelGet(50, 20).a, 0);
}

TEST(MangaBrushTest, EraserOnEveryDepth) {
  for (int depth : {32, 8, 1}) {
    StrokeRig rig(depth, 64);
    switch (depth) {
      case 32: FillAll(*rig.buffers.Layer32(), Bpp32(0xff2040ff)); break;
      case 8: FillAll(*rig.buffers.Layer8(), TBpp8(200)); break;
      default: FillAll(*rig.buffers.Layer1(), TBpp1(1)); break;
    }
    rig.Point(4.0, 32.5);
    rig.Point(60.0, 32.5);
    EXPECT_TRUE(rig.Draw(brushErase)) << depth;
    auto ink = [&](int x, int y) {
      switch (depth) {
        case 32: return int(rig.buffers.Layer32()->PixelGet(x, y).a);
        case 8: return int(rig.buffers.Layer8()->PixelGet(x, y).v);
        default: return int(rig.buffers.Layer1()->PixelGet(x, y).v);
      }
    };
    EXPECT_EQ(ink(32, 32), 0) << depth;
    EXPECT_EQ(ink(32, 36), 0) << depth;
    EXPECT_NE(ink(32, 45), 0) << depth;
    EXPECT_NE(ink(32, 5), 0) << depth;
  }
}

// A stroke crossing itself keeps one opacity: the density never exceeds the
// dab opacity, so the crossing is no darker than the rest.
TEST(MangaBrushTest, OpacityAndDensityLimits) {
  StrokeRig rig(8, 64);
  rig.brush.alpha = 0.5;  // opacity 127
  rig.Point(8.0, 32.5);
  rig.Point(56.0, 32.5);
  rig.Point(32.5, 8.0);
  rig.Point(32.5, 56.0);
  EXPECT_TRUE(rig.Draw(brushPen));
  int densityMax = 0, inkMax = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      densityMax = std::max(densityMax, int(rig.buffers.Density().PixelGet(x, y).v));
      inkMax = std::max(inkMax, int(rig.buffers.Layer8()->PixelGet(x, y).v));
    }
  EXPECT_EQ(densityMax, 127);
  EXPECT_EQ(inkMax, 127);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(32, 32).v, 127);

  // Opacity by pressure: trunc(trunc(127.95) × 0.5 + 0.45) = 63.
  StrokeRig press(8, 64);
  press.brush.alpha = 0.5;
  press.brush.pressTrans = true;
  press.brush.pressWidth = false;
  press.Point(8.0, 32.5, 0.5);
  press.Point(56.0, 32.5, 0.5);
  EXPECT_TRUE(press.Draw(brushPen));
  EXPECT_EQ(press.buffers.Density().PixelGet(32, 32).v, 63);
}

// The same samples, clock and seed give the same pixels: nothing but the
// project's seeded generator and clock feeds a stroke.
TEST(MangaBrushTest, SameSamplesSamePixels) {
  auto run = [](TBrushType kind, StrokeRig& rig) {
    testing_support::FakeClock clock(5000);
    Srand(7);
    DitherTableUpdate();
    rig.stroke.bezier = true;
    rig.info.size = 14.0;
    rig.info.antiAlias = true;
    rig.info.dither = true;
    rig.brush.minR = 0.2;
    rig.Begin(kind);
    for (int k = 0; k < 24; ++k) {
      TStrokePoint p = Sample(10.0 + 3.1 * k, 48.0 + 20.0 * std::sin(k * 0.4), 0.3 + 0.03 * k);
      p.tick = clock.Now();
      clock.Advance(8);
      NRECT rect;
      if (rig.stroke.Add(p, 1.0, false, false)) rig.engine.Update(&rig.stroke, &rect, &rig.info, true);
    }
  };
  for (const auto& c : {std::pair{32, brushPen}, std::pair{32, brushAir}, std::pair{1, brushAir}}) {
    StrokeRig a(c.first, 96), b(c.first, 96);
    run(c.second, a);
    run(c.second, b);
    if (c.first == 32) {
      EXPECT_TRUE(SamePixels(*a.buffers.Layer32(), *b.buffers.Layer32())) << c.second;
      EXPECT_NE(a.buffers.Layer32()->AllocatedRect().w, 0);
    } else {
      EXPECT_TRUE(SamePixels(*a.buffers.Layer1(), *b.buffers.Layer1()));
      EXPECT_NE(a.buffers.Layer1()->AllocatedRect().w, 0);
    }
  }
}

// A stroke short enough that every live update lay at its first point is
// redrawn whole: the redraw restarts it instead of continuing after the last
// dab (which would leave out the first dab).
TEST(MangaBrushTest, RedrawOfAShortStrokeRestarts) {
  StrokeRig live(8, 48);
  live.info.size = 12.0;
  live.Begin(brushPen);
  for (double x : {10.0, 20.0}) {
    TStrokePoint p = Sample(x, 20.0);
    NRECT rect;
    ASSERT_TRUE(live.stroke.Add(p, 1.0, true, false));
    live.engine.Update(&live.stroke, &rect, &live.info, true);
  }
  live.buffers.RestartStroke();
  NRECT rect;
  EXPECT_TRUE(live.engine.Update(&live.stroke, &rect, &live.info, 0, live.stroke.Count()));

  StrokeRig fresh(8, 48);
  fresh.info.size = 12.0;
  fresh.Point(10.0, 20.0);
  fresh.Point(20.0, 20.0);
  EXPECT_TRUE(fresh.Draw(brushPen));
  EXPECT_TRUE(SamePixels(*live.buffers.Layer8(), *fresh.buffers.Layer8()));
}

TEST(MangaBrushTest, StampKindsWaitForEnoughPoints) {
  StrokeRig rig(32, 32);
  rig.engine.SetType(brushBitmap);
  BindStrokeTarget(rig.engine, &rig.stroke, rig.buffers);
  rig.Point(4.0, 4.0);
  rig.Point(8.0, 4.0);
  rig.engine.firstDab = false;
  NRECT rect(1, 1, 1, 1);
  EXPECT_FALSE(rig.engine.Update(&rig.stroke, &rect, &rig.info, true));
  EXPECT_TRUE(rect.IsNull());
  EXPECT_TRUE(rig.engine.firstDab);

  EXPECT_FALSE(CMangaBrush::Enabled(brushFinger, 1));
  EXPECT_TRUE(CMangaBrush::Enabled(brushFinger, 8));
  EXPECT_TRUE(CMangaBrush::Enabled(brushPen, 1));
}

TEST(MangaBrushTest, StrokeStartPicksUpWaterColour) {
  StrokeRig rig(32, 32);
  FillAll(*rig.buffers.Layer32(), Bpp32(0xffff0000));
  rig.brush.SetWC();  // refill 30: 70 % of the colour under the brush
  rig.info.color = Bpp32(0xff000000);
  rig.Point(16.0, 16.0);
  rig.engine.SetType(brushWC);
  BindStrokeTarget(rig.engine, &rig.stroke, rig.buffers);
  rig.engine.UpdateInit(&rig.stroke, &rig.info);
  EXPECT_DOUBLE_EQ(rig.brush.waterColor.red, 178.5);
  EXPECT_EQ(rig.engine.lastX, 16.0);
}

TEST(MangaBrushTest, StampHelpers) {
  CMangaBrush engine;
  int w = 0, h = 0;
  engine.MwMh(10, 4, 1.0, 0.0, &w, &h);
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 6);
  engine.MwMh(9, 3, 1.0, 0.0, &w, &h);
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 6);

  CBrushInfo brush;
  brush.SetBitmap();  // rotate along on, angle 50, random 0
  double angle = 1.0;
  engine.ApplyRotParam2(&brush, 1, 2, 3, angle);
  EXPECT_DOUBLE_EQ(angle, 1.0);
  brush.prop.values[1] = 0;
  brush.prop.values[2] = 0;  // +pi
  engine.ApplyRotParam2(&brush, 1, 2, 3, angle);
  EXPECT_NEAR(angle, 3.14159265358979, 1e-12);
}

}  // namespace
}  // namespace neet
