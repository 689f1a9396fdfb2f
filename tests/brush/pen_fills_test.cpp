/*
 * Checks DrawLineDot, which stamps squares along a segment, and FillCircle8Fast, which fills a
 * disc. Both write into tiled images whose tiles are created on the first real write, so a null
 * tile proves that nothing was drawn. Picture turns the top left part of an image into text rows
 * for comparison.
 */
#include "engine/brush/pen_fills.h"

#include <gtest/gtest.h>

#include "tests/brush/brush_test_support.h"

namespace neet {
namespace {

using testing_brush::Picture;

TEST(PenFillsTest, DrawLineDotStampsSquaresAlongTheSegment) {
  CImageTile8 t;
  ASSERT_TRUE(t.Resize(10, 6));
  // A point: one 2 × 2 square, written once.
  EXPECT_TRUE(DrawLineDot(&t, 0.5, 0.5, 0.5, 0.5, 2, TBpp8(255), 255, nullptr, 0, 0));
  EXPECT_EQ(Picture(t, 4, 3), (std::vector<std::string>{"##..", "##..", "...."}));

  CImageTile1 bits;
  ASSERT_TRUE(bits.Resize(10, 6));
  // The segment runs right to left. Squares of side 2 between x 2.5 and 6.5 cover columns 2 to 7
  // on rows 2 and 3.
  EXPECT_TRUE(DrawLineDot(&bits, 6.5, 2.5, 2.5, 2.5, 2, TBpp1(1), 255, nullptr, 0, 0));
  EXPECT_EQ(Picture(bits, 10, 5),
            (std::vector<std::string>{"..........", "..........", "..######..", "..######..", ".........."}));
  // The whole segment lies left of the image, which is reported as false.
  EXPECT_FALSE(DrawLineDot(&bits, -9.0, 1.0, -3.0, 4.0, 1, TBpp1(1), 255, nullptr, 0, 0));
}

TEST(PenFillsTest, DrawLineDotHonoursTheMask) {
  CImageTile8 t, mask;
  ASSERT_TRUE(t.Resize(8, 4));
  ASSERT_TRUE(mask.Resize(16, 8));
  mask.PixelSet(5, 3, TBpp8(255));  // target (3, 1) with offset (2, 2)
  mask.PixelSet(6, 3, TBpp8(128));  // target (4, 1)
  EXPECT_TRUE(DrawLineDot(&t, 0.0, 1.0, 7.9, 1.0, 1, TBpp8(200), 255, &mask, 2, 2));
  EXPECT_EQ(t.PixelGet(3, 1).v, 200);
  // A mask value of 128 lets only part of the 200 through; the bounds leave the exact rounding
  // open.
  EXPECT_GT(t.PixelGet(4, 1).v, 0);
  EXPECT_LT(t.PixelGet(4, 1).v, 200);
  EXPECT_EQ(t.PixelGet(2, 1).v, 0);
  // A zero value creates no tile.
  CImageTile8 empty;
  ASSERT_TRUE(empty.Resize(8, 4));
  DrawLineDot(&empty, 0.0, 1.0, 7.0, 1.0, 1, TBpp8(0), 255, nullptr, 0, 0);
  EXPECT_EQ(empty.TileGet(0, 0), nullptr);
}

TEST(PenFillsTest, FastCircle) {
  CImageTile8 t;
  ASSERT_TRUE(t.Resize(12, 12));
  CCircleInfo<TBpp8> req;
  req.color = TBpp8(255);
  req.alpha = 255;
  // A radius of 0 or 2000.5 is refused before a tile is created.
  EXPECT_FALSE(FillCircle8Fast(&t, 5.0, 5.0, 0.0, &req));
  EXPECT_FALSE(FillCircle8Fast(&t, 5.0, 5.0, 2000.5, &req));
  EXPECT_EQ(t.TileGet(0, 0), nullptr);
  EXPECT_TRUE(FillCircle8Fast(&t, 5.0, 5.0, 1.0, &req));
  EXPECT_EQ(Picture(t, 8, 7)[4], "........");
  // Radius 1 around (5, 5) gives a run of three pixels, columns 4 to 6, and leaves the rows above
  // and below empty.
  EXPECT_EQ(Picture(t, 8, 7)[5], "....###.");
  EXPECT_EQ(Picture(t, 8, 7)[6], "........");
}

}  // namespace
}  // namespace neet
