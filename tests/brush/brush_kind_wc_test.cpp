/*
 * Tests the dab drawing of the water-colour, smudge, clone, pattern and blur brushes at two
 * levels. The StampFillTest cases call the circle fills directly on small tiled images, with hard
 * edges where exact pixel values matter. The BrushKindTest cases go through StrokeRig, which holds
 * the brush, stroke, engine and layer buffers: points are added first, then Draw runs the stroke
 * and reports whether anything was drawn. Depending on kind and depth, the result is looked for in
 * the layer, the density or the colour buffer.
 */
#include <gtest/gtest.h>

#include "engine/brush/manga_brush.h"
#include "engine/brush/stamp_fills.h"
#include "tests/brush/brush_test_support.h"

namespace neet {
namespace {

using testing_brush::StrokeRig;

// Antialiasing is off, so a pixel inside the circle takes the full opacity and the tests can
// expect exact values.
CCircleInfo<TBpp8> HardRequest(uint8_t opacity) {
  CCircleInfo<TBpp8> req;
  req.alpha = opacity;
  req.antiAlias = false;
  req.subDiv = 4;
  return req;
}

TEST(StampFillTest, CloneCopiesWrappedColumns) {
  struct Case {
    double centre;
    int offset;
    int column, from;  // layer column and the column it copies
  } cases[] = {{12.0, -30, 10, 80}, {42.0, -30, 40, 10}, {42.0, -100, 40, 40}, {95.0, 10, 98, 8}};
  for (const Case& c : cases) {
    CImageTile8 layer;
    ASSERT_TRUE(layer.Resize(100, 20));
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 20; ++y) layer.PixelSet(x, y, TBpp8(uint8_t(x + 1)));
    // Column x holds x + 1, so a copy of column 0 would still differ from an empty pixel.
    const CCircleInfo<TBpp8> req = HardRequest(255);
    EXPECT_TRUE(FillCircleStamp(&layer, nullptr, 0, 0, c.centre, 10.0, 4.0, &req, c.offset, 0));
    EXPECT_EQ(layer.PixelGet(c.column, 10).v, c.from + 1) << c.centre << " " << c.offset;
  }
}

TEST(StampFillTest, CloneStrengthAndSelection) {
  CImageTile8 layer, mask;
  ASSERT_TRUE(layer.Resize(64, 64));
  ASSERT_TRUE(mask.Resize(64, 64));
  layer.PixelSet(30, 20, TBpp8(255));  // the source of (20, 20) at offset +10
  layer.PixelSet(31, 20, TBpp8(255));
  // Opacity 128 on a full pixel writes 128 · 128 / 255 = 64.
  const CCircleInfo<TBpp8> half = HardRequest(128);
  FillCircleStamp(&layer, nullptr, 0, 0, 20.5, 20.5, 5.0, &half, 10, 0);
  EXPECT_EQ(layer.PixelGet(20, 20).v, 64);
  // Under a selection only selected pixels take the copy.
  mask.PixelSet(21, 20, TBpp8(255));
  const CCircleInfo<TBpp8> full = HardRequest(255);
  // Pixel (20, 20) lies in the circle too and its source is full, so 64 surviving from the first
  // pass proves that the selection held it back.
  FillCircleStamp(&layer, &mask, 0, 0, 20.5, 20.5, 5.0, &full, 10, 0);
  EXPECT_EQ(layer.PixelGet(21, 20).v, 255);
  EXPECT_EQ(layer.PixelGet(20, 20).v, 64);
  // A zero source never creates a tile.
  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(256, 16));
  CCircleInfo<TBpp1> req1;
  req1.antiAlias = false;
  // The circle covers columns 136 to 143 in tile column 1, and its sources 36 to 43 are empty.
  // Writing those zeros would allocate a tile for nothing.
  FillCircleStamp(&bits, nullptr, 0, 0, 140.0, 8.0, 4.0, &req1, -100, 0);
  EXPECT_EQ(bits.TileGet(1, 0), nullptr);
}

TEST(StampFillTest, SmudgeMovesColourAndAlpha) {
  // The components are in the order blue, green, red, alpha, so {0, 0, 255, 255} is opaque red.
  const TBpp32 red{0, 0, 255, 255}, blue{255, 0, 0, 255};
  struct Case {
    TBpp32 source;
    bool protectAlpha;
    double radius;
  } cases[] = {{TBpp32{}, false, 6.0}, {blue, true, 6.0}, {blue, false, 1.5}};
  // The layer is red and the snapshot holds the colour being dragged in. The rows cover a
  // transparent source, blue with alpha protected, and blue under a circle of radius 1.5, where a
  // small brush must still have a clear effect.
  for (const Case& c : cases) {
    CImageTile32 layer, snapshot;
    ASSERT_TRUE(layer.Resize(32, 32));
    ASSERT_TRUE(snapshot.Resize(32, 32));
    CFillInfo<TBpp32> fill;
    fill.colour = red;
    layer.Fill(&fill, 0, 0, 32, 32);
    fill.colour = c.source;
    snapshot.Fill(&fill, 0, 0, 32, 32);
    CCircleInfo<TBpp32> req;
    req.alpha = 250;
    req.fade = true;
    req.subDiv = 3;
    EXPECT_TRUE(
        FillCircleFinger32(&layer, nullptr, &snapshot, 10, 10, 0, 0, 16.5, 16.5, c.radius, &req, c.protectAlpha));
    const TBpp32 p = layer.PixelGet(16, 16);
    if (c.source.a == 0) {
      EXPECT_LT(p.a, 255);  // paint thinned by the transparent area
    } else {
      EXPECT_EQ(p.a, 255);
      EXPECT_GT(p.b, 100) << c.radius;  // toward blue
      EXPECT_LT(p.r, 200) << c.radius;
    }
  }
  // A selection value 0 leaves the pixel.
  CImageTile8 layer, snapshot, mask;
  ASSERT_TRUE(layer.Resize(32, 32) && snapshot.Resize(32, 32) && mask.Resize(32, 32));
  CFillInfo<TBpp8> ink;
  ink.colour = TBpp8(255);
  snapshot.Fill(&ink, 0, 0, 32, 32);
  // Just one of two neighbouring pixels is selected. Both lie near the centre of the circle, so
  // the difference between them comes from the selection and not from the fade.
  mask.PixelSet(15, 16, TBpp8(255));
  CCircleInfo<TBpp8> req = HardRequest(250);
  req.fade = true;
  EXPECT_TRUE(FillCircleFinger8(&layer, &mask, &snapshot, 10, 10, 0, 0, 16.5, 16.5, 10.0, &req));
  EXPECT_EQ(layer.PixelGet(16, 16).v, 0);
  EXPECT_GT(layer.PixelGet(15, 16).v, 200);
  // Without a snapshot there is nothing to drag, so the fill reports that it drew nothing.
  EXPECT_FALSE(FillCircleFinger8(&layer, &mask, nullptr, 10, 10, 0, 0, 16.5, 16.5, 10.0, &req));
}

TEST(BrushKindTest, WaterColourByDepth) {
  {  // nothing on 1-bit layers
    StrokeRig rig(1);
    rig.brush.SetWC();
    rig.Point(10.0, 10.0);
    EXPECT_FALSE(rig.Draw(brushWC));
    EXPECT_EQ(rig.buffers.Layer1()->PixelGet(10, 10).v, 0);
  }
  {  // erasing on an 8-bit layer paints ink 0
    StrokeRig rig(8);
    rig.brush.SetWC();
    CFillInfo<TBpp8> ink;
    ink.colour = TBpp8(200);
    rig.buffers.Layer8()->Fill(&ink, 0, 0, 64, 64);
    // Erasing is set before Draw. The dab at (10, 10) then replaces ink 200 with 0, while (30, 30)
    // lies outside it and keeps its 200.
    rig.engine.erasing = true;
    rig.Point(10.0, 10.0);
    EXPECT_TRUE(rig.Draw(brushWC));
    EXPECT_EQ(rig.buffers.Layer8()->PixelGet(10, 10).v, 0);
    EXPECT_EQ(rig.buffers.Layer8()->PixelGet(30, 30).v, 200);
  }
  {  // 32-bit: the paint goes into the colour buffer and is composited
    StrokeRig rig(32);
    rig.brush.SetWC();
    rig.info.color = TBpp32{0, 0, 255, 255};
    rig.Point(10.0, 10.0);
    EXPECT_TRUE(rig.Draw(brushWC));
    EXPECT_GT(rig.buffers.ColorBuffer().PixelGet(10, 10).a, 0);
    // The layer started empty, so full red here shows that the colour buffer's paint reached it.
    EXPECT_EQ(rig.buffers.Layer32()->PixelGet(10, 10).r, 255);
  }
}

TEST(BrushKindTest, SpacingThresholds) {
  StrokeRig rig(8);
  rig.brush.SetWC();
  rig.Point(10.0, 10.0);
  // Begin prepares the stroke buffers without drawing, so the dab functions can be called one at a
  // time with chosen steps.
  rig.Begin(brushWC);
  CMangaBrushParam param;
  param.stroke = &rig.stroke;
  param.info = &rig.info;
  param.radius = 4.0;
  param.x = param.y = 10.0;
  param.opacity = 255;
  bool drawn = false;
  rig.engine.firstDab = true;
  rig.engine.DrawWC(&param, 0.0, drawn);  // the first dab whatever its step
  EXPECT_TRUE(drawn);
  // Clearing the flag lets the next expectation speak for its own call and not for the first dab.
  drawn = false;
  rig.engine.firstDab = false;
  rig.engine.DrawWC(&param, 0.1, drawn);
  EXPECT_FALSE(drawn);
  rig.engine.SetType(brushFinger);
  // The smudge needs a smaller step than water colour: 0.06 already draws here, while 0.1 was too
  // short above.
  rig.engine.DrawFinger(&param, 0.06, drawn);
  EXPECT_TRUE(drawn);
}

TEST(BrushKindTest, DensityKinds) {
  {  // overlapping pattern dabs keep the dab opacity
    StrokeRig rig(8);
    rig.brush.SetPattern();
    rig.brush.alpha = 0.5;
    rig.Point(10.0, 10.0);
    // The two dabs are 4 pixels apart and both cover (12, 10). Adding their densities would give
    // about 254, so 127 shows that overlap does not build up.
    rig.Point(14.0, 10.0);
    rig.Draw(brushPattern);
    EXPECT_EQ(rig.buffers.Density().PixelGet(12, 10).v, 127);  // trunc(0.5 × 255 + 0.45)
  }
  for (int depth : {32, 8, 1}) {  // blur marks 32- and 8-bit layers only
    StrokeRig rig(depth);
    rig.brush.SetBlur();
    rig.Point(10.0, 10.0);
    EXPECT_EQ(rig.Draw(brushBlur), depth != 1) << depth;
  }
  {  // the clone stamp on 32-bit layers marks the density
    StrokeRig rig(32);
    rig.Point(10.0, 10.0);
    EXPECT_TRUE(rig.Draw(brushStamp));
    EXPECT_EQ(rig.buffers.Density().PixelGet(10, 10).v, 255);
  }
}

TEST(BrushKindTest, SmudgeDragsInk) {
  StrokeRig rig(8);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 10; ++x) rig.buffers.Layer8()->PixelSet(x, y, TBpp8(255));
  // The stroke starts on the inked columns 0 to 9 and leaves them to the right. Column 12 was
  // empty, so ink there must have been dragged, and row 40 is too far away to be touched.
  rig.Point(6.0, 20.0);
  rig.Point(20.0, 20.0);
  EXPECT_TRUE(rig.Draw(brushFinger));
  EXPECT_GT(rig.buffers.Layer8()->PixelGet(12, 20).v, 0);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(12, 40).v, 0);
}

}  // namespace
}  // namespace neet
