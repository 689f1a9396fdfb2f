/*
 * Calls the drawing functions of CMangaBrush (polygon, rectangle, circle, single pixel) directly,
 * with no script and no Update, and checks the layer pixels they leave. DrawRig first binds an
 * engine to a 32 × 32 layer of the wanted depth and starts a stroke. A shape then writes to that
 * layer, or to the density image in mode 1, and widens luaRect by the area it reports. Erasing,
 * the selection mask and g_brushScriptMode change where or how strongly a shape lands, so tests
 * set them before drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/brush/manga_brush.h"
#include "tests/brush/brush_test_support.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using testing_brush::StrokeRig;
using Poly = std::vector<CVector2<double>>;

using testing_support::kBlack;
using testing_support::kWhite;

// An engine bound to a layer as during a script stroke.
struct DrawRig : StrokeRig {
  explicit DrawRig(int depth) : StrokeRig(depth, 32) {
    Begin(brushProgram);
    g_brushScriptMode = 0;
  }
  // The mode is a global that outlives the rig. Without this reset, a test that sets it to 1 would
  // leave later code in this process drawing to the density image.
  ~DrawRig() { g_brushScriptMode = 0; }
};

// The second pair is the opposite corner, not a size as in ProgRect: Square(2, 2, 9, 9) covers the
// same area as ProgRect(2, 2, 7, 7).
Poly Square(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

TEST(ScriptDrawTest, PolygonRectangle) {
  DrawRig rig(8);
  Poly none;
  rig.engine.ProgPolygon(none, kBlack, 255);
  EXPECT_TRUE(rig.engine.luaRect.IsNull());
  Poly p = {{10.7, 3.2}, {20.1, 3.2}, {20.1, 8.9}, {10.7, 8.9}};
  rig.engine.ProgPolygon(p, kBlack, 255);
  // The whole parts of the extremes are 10 and 20 across, 3 and 8 down. Two more pixels on each
  // side give x 8 to 22 and y 1 to 10, hence width 15 and height 10.
  EXPECT_TRUE(rig.engine.luaRect.Same(NRECT(8, 1, 15, 10)));
  // A circle out of range draws nothing but still reports its rectangle.
  rig.engine.luaRect.SetNull();
  rig.engine.ProgCircle(5.0, 5.0, 2500.0, kBlack, 255, true, 1.0);
  EXPECT_FALSE(rig.engine.luaRect.IsNull());
  // A circle of radius 2500 around this point would cover it, so 0 shows that nothing was painted.
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(5, 5).v, 0);
}

TEST(ScriptDrawTest, EightBitInkAndErasing) {
  struct Case {
    TBpp32 colour;
    bool erasing;
    uint8_t before, after;
  } cases[] = {
      {kBlack, false, 0, 255},
      {kWhite, false, 200, 0},
      {kWhite, true, 200, 0},  // erasing removes ink whatever the colour
      {kBlack, true, 200, 0},
  };
  for (const Case& c : cases) {
    for (int shape = 0; shape < 3; ++shape) {
      // A new rig for each shape keeps one shape's result from becoming the next one's starting
      // value.
      DrawRig rig(8);
      rig.engine.erasing = c.erasing;
      rig.buffers.Layer8()->PixelSet(5, 5, TBpp8(c.before));
      Poly p = Square(2, 2, 9, 9);
      if (shape == 0) rig.engine.ProgPolygon(p, c.colour, 255);
      if (shape == 1) rig.engine.ProgRect(2, 2, 7, 7, c.colour, 255);
      if (shape == 2) rig.engine.ProgCircle(5.5, 5.5, 3.0, c.colour, 255, true, 1.0);
      EXPECT_EQ(rig.buffers.Layer8()->PixelGet(5, 5).v, c.after) << shape << " erasing " << c.erasing;
    }
  }
}

TEST(ScriptDrawTest, ErasingCircleUnderAlphaProtection) {
  DrawRig rig(32);
  rig.engine.SetProtectAlpha(true);
  rig.engine.erasing = true;
  rig.buffers.Layer32()->PixelSet(5, 5, TBpp32{10, 20, 30, 255});
  rig.engine.ProgCircle(5.5, 5.5, 3.0, kBlack, 255, true, 1.0);
  EXPECT_EQ(rig.buffers.Layer32()->PixelGet(5, 5).a, 0);
  // The scratch image is empty again.
  ASSERT_NE(rig.engine.scratch32, nullptr);
  EXPECT_TRUE(rig.engine.scratch32->AllocatedRect().IsNull());
}

// An erasing circle removes ink wherever the same circle would paint, at
// any position and size, and the reported rectangle holds every pixel a
// circle touches (the update and the undo take their area from it).
TEST(ScriptDrawTest, CircleEdgesAreErasedAndReported) {
  // Fractional centres and radii shift which edge pixels are only partly covered; the last case is
  // little more than one pixel wide.
  struct Case {
    double x, y, r;
  } cases[] = {{20.0, 20.0, 1.4}, {20.3, 20.7, 1.4}, {20.95, 20.95, 1.4}, {20.5, 20.5, 1.9},
               {20.3, 20.3, 2.5}, {20.7, 20.1, 4.7}, {20.95, 20.5, 6.2}, {20.0, 20.0, 0.6}};
  for (int depth : {32, 8}) {
    for (const Case& c : cases) {
      DrawRig paint(depth), erase(depth);
      paint.engine.scriptAA = erase.engine.scriptAA = true;
      paint.engine.ProgCircle(c.x, c.y, c.r, kBlack, 255, true, 1.0);
      const NRECT b = paint.engine.luaRect;
      erase.engine.erasing = true;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          if (depth == 32) erase.buffers.Layer32()->PixelSet(x, y, TBpp32{0, 0, 0, 255});
          else erase.buffers.Layer8()->PixelSet(x, y, TBpp8(255));
        }
      BindStrokeTarget(erase.engine, &erase.stroke, erase.buffers);
      erase.engine.ProgCircle(c.x, c.y, c.r, kBlack, 255, true, 1.0);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const int painted =
              depth == 32 ? paint.buffers.Layer32()->PixelGet(x, y).a : paint.buffers.Layer8()->PixelGet(x, y).v;
          const int left =
              depth == 32 ? erase.buffers.Layer32()->PixelGet(x, y).a : erase.buffers.Layer8()->PixelGet(x, y).v;
          // Only painted pixels are compared, so the test does not limit what erasing does outside
          // the painted circle.
          if (painted == 0) continue;
          // Edge pixels may be only partly covered with anti-aliasing on, so some ink may stay; a
          // value still at 255 means the eraser missed the pixel.
          EXPECT_LT(left, 255) << depth << "-bit (" << c.x << ", " << c.y << ") r " << c.r << " pixel " << x << ","
                               << y;
          EXPECT_TRUE(x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h)
              << depth << "-bit (" << c.x << ", " << c.y << ") r " << c.r << " pixel " << x << "," << y;
        }
    }
  }
}

TEST(ScriptDrawTest, SelectionLimitsShapes) {
  DrawRig rig(8);
  ASSERT_TRUE(rig.buffers.SetMask(true));
  // The rig bound the engine in its constructor, before the mask was switched on, so the binding
  // is repeated here.
  BindStrokeTarget(rig.engine, &rig.stroke, rig.buffers);
  rig.buffers.Mask()->PixelSet(4, 4, TBpp8(255));
  rig.buffers.Mask()->PixelSet(6, 6, TBpp8(128));
  Poly p = Square(2, 2, 9, 9);
  rig.engine.ProgPolygon(p, kBlack, 255);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(4, 4).v, 255);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(6, 6).v, 128);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(5, 5).v, 0);
  // A pixel with selection 128 is written at half strength.
  rig.engine.ProgPixelSet(6, 6, 0, 0, 0, 255);
  // The pixel already holds 128, and half strength closes about half the gap to 255: 128 + 127 ×
  // 128 / 255 is about 191.7, kept as 191.
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(6, 6).v, 191);
  rig.engine.ProgPixelSet(7, 7, 0, 0, 0, 255);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(7, 7).v, 0);
}

TEST(ScriptDrawTest, ModeOneRaisesTheDensity) {
  DrawRig rig(32);
  g_brushScriptMode = 1;
  Poly a = Square(2, 2, 8, 8), b = Square(5, 5, 12, 12);
  rig.engine.ProgPolygon(a, kBlack, 128);
  rig.engine.ProgPolygon(b, kBlack, 128);
  rig.engine.ProgCircle(6.0, 6.0, 3.0, kBlack, 128, true, 1.0);
  // Pixel (6, 6) lies in all three shapes, yet the density stays at 128: overlaps keep the highest
  // value instead of adding up.
  EXPECT_EQ(rig.buffers.Density().PixelGet(6, 6).v, 128);
  EXPECT_EQ(rig.buffers.Layer32()->PixelGet(6, 6).a, 0);  // the layer waits for the compositing
}

TEST(ScriptDrawTest, OneBitShapes) {
  DrawRig rig(1);
  rig.engine.ProgCircle(10.0, 10.0, 10.01, kBlack, 0, true, 1.0);  // opacity does not apply
  EXPECT_EQ(rig.buffers.Layer1()->PixelGet(10, 10).v, 1);
  rig.engine.ProgRect(8, 8, 4, 4, kWhite, 255);
  EXPECT_EQ(rig.buffers.Layer1()->PixelGet(9, 9).v, 0);
  EXPECT_EQ(rig.buffers.Layer1()->PixelGet(7, 7).v, 1);
  rig.engine.ProgPixelSet(9, 9, 0, 0, 0, 0);  // a = 0 still sets the bit
  EXPECT_EQ(rig.buffers.Layer1()->PixelGet(9, 9).v, 1);
}

TEST(ScriptDrawTest, Pixels) {
  {
    DrawRig rig(32);
    EXPECT_EQ(rig.engine.ProgPixelGet(-1, 0), TBpp32{});
    rig.buffers.Layer32()->PixelSet(3, 3, TBpp32{1, 2, 3, 255});
    rig.engine.erasing = true;
    rig.engine.ProgPixelSet(3, 3, 0, 0, 0, 1);
    // Erasing with an opacity of just 1 clears the whole pixel, colour included, rather than
    // lowering its alpha a little.
    EXPECT_EQ(rig.buffers.Layer32()->PixelGet(3, 3), TBpp32{});
    rig.engine.erasing = false;
    rig.engine.ProgPixelSet(4, 4, 0, 0, 0, 0);
    EXPECT_EQ(rig.buffers.Layer32()->PixelGet(4, 4), TBpp32{});
    // The rectangle takes in both (3, 3) and (4, 4), so a write with alpha 0 is reported although
    // it changes nothing. The read at (-1, 0) is not.
    EXPECT_TRUE(rig.engine.luaRect.Same(NRECT(3, 3, 2, 2)));
  }
  {
    DrawRig rig(8);
    rig.buffers.Layer8()->PixelSet(2, 2, TBpp8(200));
    // Ink is the inverse of brightness: 255 - 200 gives grey 55, returned as opaque. The alpha
    // read below returns the ink value itself.
    EXPECT_EQ(rig.engine.ProgPixelGet(2, 2), (TBpp32{55, 55, 55, 255}));
    EXPECT_EQ(rig.engine.ProgPixelGet(40, 2), kWhite);
    EXPECT_EQ(rig.engine.ProgPixelGetAlpha(2, 2), 200);
    // Pure red: ink 179 by luminance.
    rig.engine.ProgPixelSet(3, 3, 255, 0, 0, 255);
    // With the usual red weight of 0.299, the brightness is about 76, and 255 - 76 leaves 179.
    EXPECT_EQ(rig.buffers.Layer8()->PixelGet(3, 3).v, 179);
  }
  {
    DrawRig rig(1);
    EXPECT_EQ(rig.engine.ProgPixelGet(-5, 0), kWhite);
  }
}

// An engine that was never bound has no layer to write to: each call must return without widening
// luaRect, and a read gives the empty pixel.
TEST(ScriptDrawTest, NothingBoundDrawsNothing) {
  CMangaBrush engine;
  Poly p = Square(2, 2, 9, 9);
  engine.ProgPolygon(p, kBlack, 255);
  engine.ProgRect(0, 0, 4, 4, kBlack, 255);
  engine.ProgCircle(5, 5, 3, kBlack, 255, false, 2.0);
  engine.ProgPixelSet(1, 1, 0, 0, 0, 255);
  EXPECT_EQ(engine.ProgPixelGet(1, 1), TBpp32{});
  EXPECT_TRUE(engine.luaRect.IsNull());
}

}  // namespace
}  // namespace neet
