/*
 * Checks a single brush tip, CStrokeMaterial, and a set of them, CStrokeMaterialMulti. Setting a
 * picture derives an ink density image and reduced levels of both images. The set places tips in
 * numbered slots, rates their sizes against the largest one and hands them out in turn.
 */
#include "engine/brush/stroke_material.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

CImage32 Picture(int w, int h, TBpp32 fill) {
  CImage32 p(w, h);
  p.Fill(fill);
  return p;
}

TEST(StrokeMaterialTest, InkPictureAndLevels) {
  CStrokeMaterial tip;
  EXPECT_TRUE(tip.IsEmpty());
  CImage32 pic = Picture(3, 5, Bpp32(0xff000000));
  pic.PixelSet(1, 0, Bpp32(0xffffffff));
  pic.PixelSet(2, 0, Bpp32(0x00000000));
  tip.Set(&pic);
  EXPECT_FALSE(tip.IsEmpty());
  EXPECT_TRUE(tip.hasAlpha);
  EXPECT_EQ(tip.density.PixelGet(0, 0).v, 255);  // black
  EXPECT_EQ(tip.density.PixelGet(1, 0).v, 0);    // white
  EXPECT_EQ(tip.density.PixelGet(2, 0).v, 0);    // transparent
  // 3 × 5: level 1 is 2 × 2, level 2 1 × 2, levels 3..7 1 × 1.
  EXPECT_EQ(tip.imageMip.Level(1)->Width(), 2);
  EXPECT_EQ(tip.imageMip.Level(1)->Height(), 2);
  EXPECT_EQ(tip.densityMip.Level(2)->Width(), 1);
  EXPECT_EQ(tip.densityMip.Level(2)->Height(), 2);
  EXPECT_EQ(tip.densityMip.Level(7)->Height(), 1);
  // Level 0 is the density image itself, not a copy of it.
  EXPECT_EQ(tip.densityMip.Level(0), &tip.density);

  tip.Set(nullptr);  // no picture: an empty tip again
  EXPECT_TRUE(tip.IsEmpty());
}

TEST(StrokeMaterialTest, SlotsOrderAndSizes) {
  CStrokeMaterialMulti set;
  EXPECT_EQ(set.Num(), 1);
  double z = -1.0;
  // Slot 40 does not exist, so the lookup falls back to the set's first tip instead of failing.
  EXPECT_EQ(set.SafeSM(40, &z), set.SM());
  EXPECT_EQ(z, 0.0);  // an empty tip has relative size 0

  const CImage32 wide = Picture(100, 50, Bpp32(0xff000000));
  const CImage32 big = Picture(200, 200, Bpp32(0xff000000));
  set.Set(&wide, 0);
  set.Set(&big, 1);
  set.Set(&wide, 2);
  // Slots 32 and -1 are out of range and ignored, so the count stays at 3.
  set.Set(&big, 32);
  set.Set(&big, -1);
  EXPECT_EQ(set.Num(), 3);
  // The size is relative to the largest tip: 100 / 200 = 0.5. A slot with no tip of its own, such
  // as 9, reports 1.0.
  EXPECT_DOUBLE_EQ(set.GetZ(0), 0.5);
  EXPECT_DOUBLE_EQ(set.GetZ(1), 1.0);
  EXPECT_DOUBLE_EQ(set.GetZ(9), 1.0);

  const CStrokeMaterial* expected[] = {set.slots[0].get(), set.slots[1].get(), set.slots[2].get(),
                                       set.slots[0].get(), set.slots[1].get()};
  // Five calls over three slots show the order wrapping from slot 2 back to slot 0.
  for (const CStrokeMaterial* e : expected) EXPECT_EQ(set.OrderSM(&z), e);

  set.Clear();
  EXPECT_EQ(set.Num(), 1);
  // Clear goes back to one slot but keeps the picture in it, here the one 100 pixels wide.
  EXPECT_EQ(set.SM()->image.Width(), 100);
  EXPECT_EQ(set.OrderSM(&z), set.SM());
}

}  // namespace
}  // namespace neet
