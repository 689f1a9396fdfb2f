#include "engine/brush/brush_kind_bitmap.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_material.h"
#include "tests/brush/brush_test_support.h"

namespace neet {
namespace {

using testing_brush::IsInk;
using testing_brush::StrokeRig;

TEST(BitmapKindTest, ScatterRates) {
  const std::pair<int, double> rates[] = {{1, 0.01}, {20, 0.2},  {39, 0.39},  {40, 0.4},   {50, 2.5},   {69, 7.69},
                                          {70, 7.7}, {80, 20.8}, {84, 25.84}, {85, 26.85}, {100, 121.0}};
  CBrushProperty prop;
  for (const auto& [value, rate] : rates) {
    prop.values[0] = value;
    EXPECT_NEAR(ScatterStrong(prop, 0), rate, 1e-9) << value;
  }
  EXPECT_EQ(ScatterStrong(prop, 10), 0.0);
}

// A set whose only tip is an opaque black square of the side (0: empty).
struct TipSet {
  explicit TipSet(int side) {
    if (side == 0) return;
    CImage32 tip;
    EXPECT_TRUE(tip.Resize(side, side));
    tip.Fill(TBpp32{0, 0, 0, 255});
    set.Set(&tip, 0);
  }
  CStrokeMaterialMulti set;
};

// A straight stroke across a 64 × 64 layer with a turn-free tip.
void Across(StrokeRig& rig, TBrushType kind) {
  rig.brush.SetType(kind);
  const int along = kind == brushScatter || kind == brushScatterWC ? 3 : 1;
  rig.brush.prop.values[along] = 0;  // no turn along the stroke
  rig.Point(10.0, 20.0);
  rig.Point(50.0, 20.0);
}

TEST(BitmapKindTest, EmptyTipsAndMissingSetsDrawNothing) {
  for (TBrushType kind : {brushBitmap, brushScatter, brushScatterWC, brushBitmapWC}) {
    for (bool empty : {true, false}) {
      StrokeRig rig(32);
      TipSet tips(0);
      Across(rig, kind);
      rig.brush.material = empty ? &tips.set : nullptr;
      rig.brush.scatterCarry = 0.0;
      EXPECT_FALSE(rig.Draw(kind)) << kind;
      EXPECT_TRUE(rig.buffers.Layer32()->AllocatedRect().IsNull()) << kind;
      // Particles that could not be stamped are used up, not saved for later.
      EXPECT_LT(rig.brush.scatterCarry, 1.0) << kind;
    }
  }
}

TEST(BitmapKindTest, InkTipOnOneBitLayers) {
  for (bool dark : {true, false}) {
    StrokeRig rig(1);
    TipSet tips(8);
    Across(rig, brushBitmap);
    rig.brush.material = &tips.set;
    if (!dark) {
      rig.info.color = TBpp32{200, 200, 200, 255};
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) rig.buffers.Layer1()->PixelSet(x, y, TBpp1(1));
    }
    EXPECT_TRUE(rig.Draw(brushBitmap));
    EXPECT_EQ(rig.buffers.Layer1()->PixelGet(30, 20).v, dark ? 1 : 0);
    EXPECT_EQ(rig.buffers.Layer1()->PixelGet(30, 40).v, dark ? 0 : 1);
  }
}

TEST(BitmapKindTest, ErasingLowersAlpha) {
  StrokeRig rig(32);
  TipSet tips(8);
  Across(rig, brushBitmap);
  rig.brush.material = &tips.set;
  CFillInfo<TBpp32> fill;
  fill.colour = TBpp32{0, 0, 255, 255};
  rig.buffers.Layer32()->Fill(&fill, 0, 0, 64, 64);
  rig.engine.erasing = true;
  EXPECT_TRUE(rig.Draw(brushBitmap));
  EXPECT_EQ(rig.buffers.Layer32()->PixelGet(30, 20).a, 0);
  EXPECT_EQ(rig.buffers.Layer32()->PixelGet(30, 40).a, 255);
}

TEST(BitmapKindTest, SelectionClipsStamps) {
  StrokeRig rig(8);
  ASSERT_TRUE(rig.buffers.SetMask(true));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 30; ++x) rig.buffers.Mask()->PixelSet(x, y, TBpp8(255));
  TipSet tips(8);
  Across(rig, brushBitmap);
  rig.brush.material = &tips.set;
  EXPECT_TRUE(rig.Draw(brushBitmap));
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(20, 20).v, 255);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(40, 20).v, 0);
}

TEST(BitmapKindTest, ScatterWaterColourPaints) {
  for (int depth : {32, 8}) {
    StrokeRig rig(depth);
    TipSet tips(4);
    Across(rig, brushScatterWC);
    rig.brush.material = &tips.set;
    rig.brush.scatterCarry = 0.0;
    EXPECT_TRUE(rig.Draw(brushScatterWC)) << depth;
    EXPECT_LT(rig.brush.scatterCarry, 1.0);
    const NRECT painted = depth == 32 ? rig.buffers.Layer32()->AllocatedRect() : rig.buffers.Layer8()->AllocatedRect();
    EXPECT_FALSE(painted.IsNull());
  }
}

// Thin tips (hairlines one to three pixels across) drawn at a quarter of
// their length and less: the reduced copies hold nothing of a side that
// has no whole 2 x 2 block left, yet the stroke must still show the line.
TEST(BitmapKindTest, ThinTipsStillStampWhenDrawnSmall) {
  const std::pair<int, int> shapes[] = {{1, 64}, {64, 1}, {3, 64}, {64, 3}};
  for (auto [w, h] : shapes)
    for (double size : {16.0, 4.0})
      for (int depth : {32, 8, 1}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " size " + std::to_string(size) + " depth " +
                     std::to_string(depth));
        StrokeRig rig(depth);
        CImage32 tip;
        ASSERT_TRUE(tip.Resize(w, h));
        tip.Fill(TBpp32{0, 0, 0, 255});
        CStrokeMaterialMulti set;
        set.Set(&tip, 0);
        Across(rig, brushBitmap);
        rig.brush.curR = rig.brush.R = size;
        rig.info.size = size;
        rig.brush.material = &set;
        EXPECT_TRUE(rig.Draw(brushBitmap));
        int inked = 0;
        for (int y = 0; y < 64; ++y)
          for (int x = 0; x < 64; ++x) {
            if (depth == 32) inked += rig.buffers.Layer32()->PixelGet(x, y).a > 0;
            if (depth == 8) inked += IsInk(rig.buffers.Layer8()->PixelGet(x, y));
            if (depth == 1) inked += IsInk(rig.buffers.Layer1()->PixelGet(x, y));
          }
        EXPECT_GE(inked, 20) << "the line along the stroke";
      }
}

// A stroke whose curve is thrown far off by an absurd neighbour point makes
// a huge jump between dabs: the particles of one dab, and the carry the
// brush keeps for later strokes, stay bounded (and finite).
TEST(BitmapKindTest, ScatterCarryStaysBounded) {
  for (double far : {1e300, std::numeric_limits<double>::infinity()}) {
    StrokeRig rig(32);
    TipSet tips(2);
    rig.brush.SetType(brushScatter);
    rig.brush.material = &tips.set;
    rig.brush.prop.values[0] = 100;
    rig.stroke.bezier = true;
    for (double x : {10.0, 20.0, far}) rig.Point(x, 20.0);
    rig.Draw(brushScatter);
    EXPECT_LE(rig.brush.scatterCarry, 1000.0) << far;
    EXPECT_GE(rig.brush.scatterCarry, 0.0) << far;
  }
}

// Stamps beside the layer change nothing there, and are not turned and
// scaled at all: a large tip dragged far off the page cost as much per
// stamp as on it, minutes for a long stroke. A stroke reaching over the
// edge still stamps what falls on the layer.
TEST(BitmapKindTest, StampsBesideTheLayerAreNotMade) {
  for (TBrushType kind : {brushBitmap, brushScatter, brushScatterWC, brushBitmapWC})
    for (int depth : {32, 8, 1}) {
      if (depth == 1 && (kind == brushScatterWC || kind == brushBitmapWC)) continue;
      for (double from : {-400.0, -20.0}) {
        SCOPED_TRACE(std::to_string(kind) + " depth " + std::to_string(depth) + " from " + std::to_string(from));
        StrokeRig rig(depth);
        TipSet tips(16);
        rig.brush.SetType(kind);
        rig.brush.material = &tips.set;
        rig.brush.prop.values[0] = 100;  // the strongest scatter, the widest bitmap spacing
        rig.brush.scatterCarry = 0.0;
        for (double x : {from, from + 10.0, from + 20.0, from + 30.0}) rig.Point(x, 20.0);
        rig.Draw(kind);
        const bool beside = from < -100.0;
        NRECT painted;
        if (depth == 32) painted = rig.buffers.Layer32()->AllocatedRect();
        if (depth == 8) painted = rig.buffers.Layer8()->AllocatedRect();
        if (depth == 1) painted = rig.buffers.Layer1()->AllocatedRect();
        EXPECT_EQ(painted.IsNull(), beside);
        const CStrokeMaterial& tip = *tips.set.SM();
        EXPECT_EQ(tip.densityWork.Width() == 0 && tip.imageWork.Width() == 0, beside);
      }
    }
}

}  // namespace
}  // namespace neet
