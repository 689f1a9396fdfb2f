// Compositing of the kinds whose dabs are drawn elsewhere (clone stamp,
// blur, pattern): the density is painted by hand and the update's
// compositing called directly.
#include <gtest/gtest.h>

#include "engine/brush/manga_brush.h"
#include "engine/brush/manga_tool.h"
#include "engine/brush/stroke_material.h"
#include "tests/brush/brush_test_support.h"

namespace neet {
namespace {

using testing_brush::SamePixels;
using testing_brush::StrokeRig;

void FillRect(CImageTile8& t, const NRECT& r, uint8_t v) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) t.PixelSet(x, y, TBpp8(v));
}

// Restores the tool the other tests expect.
struct ToolGuard {
  ~ToolGuard() { MangaTool().SetBrushNormal(); }
};

TEST(BrushCompositeTest, CloneStampCopiesFromTheOffset) {
  StrokeRig rig(32, 128);
  CImageTile32& layer = *rig.buffers.Layer32();
  for (int x = 0; x < 128; ++x) layer.PixelSet(x, 50, Bpp32(0xff000000u | uint32_t(x)));
  rig.brush.stampOffsetX = 10;
  rig.Begin(brushStamp);
  NRECT r(44, 44, 12, 12);
  FillRect(rig.buffers.Density(), r, 255);
  rig.engine.UpdateBlt32(&rig.brush, &rig.info, &r);
  EXPECT_EQ(layer.PixelGet(50, 50), Bpp32(0xff00003c));  // the backup's pixel 60
  EXPECT_EQ(layer.PixelGet(40, 50), Bpp32(0xff000028));  // outside the density: unchanged
}

// A layer whose alpha is locked keeps every pixel's alpha under the clone
// stamp: transparent pixels stay transparent, painted ones take the copy.
TEST(BrushCompositeTest, CloneStampKeepsALockedAlpha) {
  for (const bool locked : {false, true}) {
    StrokeRig rig(32, 128);
    CImageTile32& layer = *rig.buffers.Layer32();
    for (int x = 48; x < 128; ++x) layer.PixelSet(x, 50, Bpp32(0xff000000u | uint32_t(x)));
    rig.brush.stampOffsetX = 10;
    rig.Begin(brushStamp);
    rig.engine.SetProtectAlpha(locked);
    NRECT r(44, 44, 12, 12);
    FillRect(rig.buffers.Density(), r, 255);
    rig.engine.UpdateBlt32(&rig.brush, &rig.info, &r);
    EXPECT_EQ(layer.PixelGet(50, 50), Bpp32(0xff00003c)) << locked;  // painted: the backup's pixel 60
    EXPECT_EQ(layer.PixelGet(45, 50).a, locked ? 0 : 255) << locked;  // transparent before
  }
}

// Pressing harder on one spot raises the density while the update rectangle
// stays the same; the blur must follow it.
TEST(BrushCompositeTest, BlurBlendsAlsoWhenTheRectangleRepeats) {
  StrokeRig rig(32, 64);
  CImageTile32& layer = *rig.buffers.Layer32();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) layer.PixelSet(x, y, ((x ^ y) & 2) ? Bpp32(0xffffffff) : Bpp32(0xff000000));
  rig.brush.SetBlur();
  rig.brush.prop.values[0] = 100;
  rig.info.size = 40.0;
  rig.Begin(brushBlur);
  NRECT r(16, 16, 32, 32);

  FillRect(rig.buffers.Density(), r, 100);
  rig.engine.lastRect.SetNull();
  rig.engine.UpdateBlt32(&rig.brush, &rig.info, &r);
  const TBpp32 first = layer.PixelGet(32, 32);
  EXPECT_NE(first, rig.buffers.StrokeImages().backup32->PixelGet(32, 32));

  FillRect(rig.buffers.Density(), r, 255);
  rig.engine.lastRect = r;
  rig.engine.UpdateBlt32(&rig.brush, &rig.info, &r);
  const TBpp32 second = layer.PixelGet(32, 32);
  EXPECT_NE(second, first);
  // Full density shows the blurred copy: mid grey from the 2-pixel checker.
  EXPECT_EQ(second.a, 255);
  EXPECT_GT(second.r, 60);
  EXPECT_LT(second.r, 195);
}

TEST(BrushCompositeTest, PatternTexturePaintsTheForegroundOrBlack) {
  ToolGuard guard;
  MangaTool().SetBrushStamp();
  CImage8 texture(4, 4);
  texture.Fill(TBpp8(0));
  texture.PixelSet(1, 1, TBpp8(200));
  for (int mode : {1, 0}) {
    StrokeRig rig(32, 32);
    rig.brush.SetPattern();
    rig.brush.prop.values[0] = mode;
    rig.info.color = Bpp32(0xff00ff00);
    rig.Begin(brushPattern);
    rig.engine.SetTexture(nullptr, &texture, nullptr);
    NRECT r(0, 0, 16, 16);
    FillRect(rig.buffers.Density(), r, 255);
    rig.engine.UpdateBlt32(&rig.brush, &rig.info, &r);
    const TBpp32 p = rig.buffers.Layer32()->PixelGet(5, 5);  // texture (1, 1) repeated
    EXPECT_EQ(p.a, 200) << mode;
    EXPECT_EQ(p.g, mode == 1 ? 255 : 0) << mode;
    EXPECT_EQ(rig.buffers.Layer32()->PixelGet(4, 4).a, 0) << mode;
  }
}

// With no texture and no stamp tip there is no ink to choose on 8-bit and
// 1-bit layers: the stroke draws nothing.
TEST(BrushCompositeTest, PatternWithoutSourceDrawsNothing) {
  ToolGuard guard;
  MangaTool().SetBrushStamp();
  for (int depth : {8, 1}) {
    StrokeRig rig(depth, 32);
    if (depth == 8)
      FillRect(*rig.buffers.Layer8(), NRECT(0, 0, 8, 8), 90);
    else
      rig.buffers.Layer1()->PixelSet(3, 3, TBpp1(1));
    rig.brush.SetPattern();
    rig.Begin(brushPattern);
    NRECT r(0, 0, 16, 16);
    FillRect(rig.buffers.Density(), r, 255);
    if (depth == 8) {
      rig.engine.UpdateBlt8(&rig.brush, &rig.info, &r);
      EXPECT_TRUE(SamePixels(*rig.buffers.Layer8(), *rig.buffers.StrokeImages().backup8));
    } else {
      rig.engine.UpdateBlt1(&rig.brush, &rig.info, &r);
      EXPECT_TRUE(SamePixels(*rig.buffers.Layer1(), *rig.buffers.StrokeImages().backup1));
    }
  }
}

// The brush tool takes the brush's first stamp tip; an empty (0 × 0) tip
// draws nothing instead of reading a picture that is not there.
TEST(BrushCompositeTest, PatternStampTip) {
  ToolGuard guard;
  MangaTool().SetBrushNormal();
  CStrokeMaterialMulti tips;
  StrokeRig rig(8, 32);
  rig.brush.SetPattern();
  rig.brush.material = &tips;
  rig.Begin(brushPattern);
  NRECT r(0, 0, 8, 8);
  FillRect(rig.buffers.Density(), r, 255);
  rig.engine.UpdateBlt8(&rig.brush, &rig.info, &r);
  EXPECT_EQ(rig.buffers.Layer8()->TileGet(0, 0), nullptr);

  CImage32 picture(2, 2);
  picture.Fill(Bpp32(0xff000000));
  picture.PixelSet(1, 0, Bpp32(0xffffffff));
  tips.Set(&picture, 0);
  rig.engine.UpdateBlt8(&rig.brush, &rig.info, &r);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(2, 2).v, 255);
  EXPECT_EQ(rig.buffers.Layer8()->PixelGet(3, 2).v, 0);
}

TEST(BrushCompositeTest, OneBitPatternSkipsTranslucentTexturePixels) {
  ToolGuard guard;
  MangaTool().SetBrushStamp();
  CImage32 texture(2, 1);
  texture.PixelSet(0, 0, Bpp32(0x64000000));  // alpha 100, black
  texture.PixelSet(1, 0, Bpp32(0xff000000));
  StrokeRig rig(1, 16);
  rig.brush.SetPattern();
  rig.Begin(brushPattern);
  rig.engine.SetTexture(&texture, nullptr, nullptr);
  NRECT r(0, 0, 4, 1);
  FillRect(rig.buffers.Density(), r, 255);
  rig.engine.UpdateBlt1(&rig.brush, &rig.info, &r);
  EXPECT_EQ(rig.buffers.Layer1()->PixelGet(0, 0).v, 0);
  EXPECT_EQ(rig.buffers.Layer1()->PixelGet(1, 0).v, 1);
  EXPECT_EQ(rig.buffers.Layer1()->PixelGet(3, 0).v, 1);
}

}  // namespace
}  // namespace neet
