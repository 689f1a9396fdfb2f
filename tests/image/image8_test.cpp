/*
 * Checks byte-per-pixel images where they are easiest to break: sizes below one, an allocation
 * that cannot succeed, coordinates outside the image and lengths that leave a remainder after
 * word-wise work. The steps within a test build on each other, so their order matters. Later
 * expectations read the pixels and size left by earlier calls.
 */
#include "engine/image/image8.h"

#include <climits>

#include <gtest/gtest.h>

#include "engine/image/image_memory.h"

namespace neet {
namespace {

TEST(Image8Test, ResizeAndFailure) {
  CImage8 img;
  EXPECT_EQ(img.Width(), 1);
  ASSERT_TRUE(img.Resize(0, -5));
  EXPECT_EQ(img.Width(), 1);
  EXPECT_EQ(img.Height(), 1);
  ASSERT_TRUE(img.Resize(7, 3));
  EXPECT_EQ(img.LineBytes(), 7);
  // The failed request must not leave the old 7 × 3 size behind. With a size of 0 × 0 the reads
  // and fills below find no pixel to touch.
  EXPECT_FALSE(img.Resize(INT_MAX, INT_MAX));
  EXPECT_TRUE(NImageMallocFailed());
  EXPECT_EQ(img.Width(), 0);
  EXPECT_EQ(img.PixelGet(0, 0), 0);
  EXPECT_EQ(img.PixelGetLoop(3, 3), 0);
  EXPECT_TRUE(img.IsNULL());
  img.Fill(TBpp8(5));  // nothing to fill
  EXPECT_FALSE(img.Fill(0, 0, 1, 1, 5));
}

TEST(Image8Test, ReadsWritesAndWrap) {
  CImage8 img(5, 4);
  img.Fill(0);
  img.PixelSet(4, 3, 200);
  img.PixelSet(5, 0, 9);
  img.PixelSet(-1, 0, 9);
  EXPECT_EQ(img.PixelGet(4, 3), 200);
  EXPECT_EQ(img.PixelGet(-1, 0), 0);
  EXPECT_EQ(img.PixelAddress(4, 3), img.PixelAddressNC(0, 0) + 3 * 5 + 4);
  EXPECT_EQ(img.PixelGetLoop(-1, -1), 200);
  // Both coordinates wrap: 9 mod 5 = 4 and 7 mod 4 = 3, the pixel holding 200.
  EXPECT_EQ(img.PixelGetLoop(9, 7), 200);
  EXPECT_EQ(img.CachePush(0, 2, 0), nullptr);
  EXPECT_EQ(img.CachePush(0, 2, 5), img.PixelAddress(0, 2));
}

TEST(Image8Test, FlatNullAndMinRect) {
  CImage8 img(13, 9);  // a size that is no multiple of 4
  img.Fill(0);
  EXPECT_TRUE(img.IsNULL());
  EXPECT_TRUE(img.IsFlat());
  EXPECT_TRUE(img.MinRect().IsNull());

  img.PixelSet(5, 7, 1);
  EXPECT_FALSE(img.IsNULL());
  EXPECT_FALSE(img.IsFlat(TBpp8(0)));
  EXPECT_TRUE(img.MinRect().Same(NRECT(5, 7, 1, 1)));
  img.PixelSet(2, 3, 1);
  img.PixelSet(11, 4, 1);
  // The set pixels span columns 2 to 11 and rows 3 to 7, hence 10 × 5.
  EXPECT_TRUE(img.MinRect().Same(NRECT(2, 3, 10, 5)));

  img.Fill(77);
  TBpp8 v;
  EXPECT_TRUE(img.IsFlat(&v));
  EXPECT_EQ(v, 77);
  CImage8 copy = img;
  EXPECT_TRUE(copy.IsFlat(TBpp8(77)));
  EXPECT_EQ(copy.Width(), 13);
}

TEST(Image8Test, WholeBlockTestsOnLargeImages) {
  CImage8 img(300, 7);
  img.Fill(3);
  EXPECT_TRUE(img.IsFlat(TBpp8(3)));
  img.PixelSet(299, 6, 4);  // last byte, after the word-wise part
  EXPECT_FALSE(img.IsFlat(TBpp8(3)));
  img.PixelSet(299, 6, 3);
  img.PixelSet(100, 2, 4);
  EXPECT_FALSE(img.IsFlat(TBpp8(3)));
}

}  // namespace
}  // namespace neet
