/*
 * Checks the mosaic filter, which replaces each cell of a grid by the average of its pixels. The
 * source is copied to or paired with a separate destination, and Mosaic reads the area and an
 * optional mask from a CFilterInfo. Expected values are worked out by integer division, so they
 * also fix the rounding down.
 */
#include "engine/draw/mosaic.h"

#include <gtest/gtest.h>

#include "tests/draw/filter_fixtures.h"

namespace neet {
namespace {

using namespace filter_fixtures;

TEST(Mosaic, CellsTakeTheirAverage) {
  CImageTile32 src, dst;
  ASSERT_TRUE(src.Resize(5, 4));
  src.PixelSet(0, 0, TBpp32{0, 0, 0, 255});
  src.PixelSet(1, 0, TBpp32{40, 0, 0, 255});
  src.PixelSet(0, 1, TBpp32{80, 0, 0, 255});
  src.PixelSet(1, 1, TBpp32{120, 0, 0, 255});
  src.PixelSet(2, 0, TBpp32{0, 0, 200, 255});  // cell (2, 0): one opaque pixel of four
  src.PixelSet(4, 2, TBpp32{0, 90, 0, 255});   // a cell cut by the right edge: 2 pixels
  ASSERT_TRUE(dst.Copy(src));
  const CFilterInfo info = InfoFor(NRECT(0, 0, 5, 4));
  // Cell (0, 0) averages to (0 + 40 + 80 + 120) / 4 = 60.
  EXPECT_TRUE(Mosaic(&info, &src, &dst, 2, 2, 0));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(dst.PixelGet(x, y), (TBpp32{60, 0, 0, 255}));
  // The colour of the opaque part with the mean alpha of the whole cell.
  EXPECT_EQ(dst.PixelGet(3, 1), (TBpp32{0, 0, 200, 63}));
  // One opaque pixel of the two inside the image gives 255 / 2 = 127; the two beyond the edge do
  // not count in the divisor.
  EXPECT_EQ(dst.PixelGet(4, 3), (TBpp32{0, 90, 0, 127}));

  CImageTile8 grey, greyDst;
  ASSERT_TRUE(grey.Resize(300, 3));
  for (int x = 0; x < 300; ++x) grey.PixelSet(x, 0, TBpp8(uint8_t(x)));
  ASSERT_TRUE(greyDst.Resize(300, 3));
  const CFilterInfo greyInfo = InfoFor(NRECT(0, 0, 300, 3));
  Mosaic(&greyInfo, &grey, &greyDst, 100, 3, 0);
  // Only row 0 holds values: 0 to 99 sum to 4950, and 4950 / 300 rounds down to 16, as 4900 / 300
  // does.
  EXPECT_EQ(greyDst.PixelGet(0, 2).v, 49 * 100 / 300);
  int sum = 0;
  // The cast wraps at 256 just as the fill above did, so this cell holds 200 to 255 and then 0 to
  // 43.
  for (int x = 200; x < 300; ++x) sum += uint8_t(x);
  EXPECT_EQ(greyDst.PixelGet(250, 1).v, sum / 300);
}

TEST(Mosaic, FlatImageStaysFlat) {
  CImageTile32 src, dst;
  ASSERT_TRUE(src.Resize(300, 200));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) src.PixelSet(x, y, TBpp32{5, 6, 7, 200});
  ASSERT_TRUE(dst.Copy(src));
  const CFilterInfo info = InfoFor(NRECT(0, 0, 300, 200));
  // Neither size divides evenly: the last column of cells is 12 wide and the last row 2 high.
  Mosaic(&info, &src, &dst, 16, 9, 0);
  ExpectEqual(dst, Plain(src));
}

TEST(Mosaic, WholeCellsFollowTheCellsMeanMask) {
  CImageTile8 src, dst, mask;
  ASSERT_TRUE(src.Resize(8, 4));
  ASSERT_TRUE(mask.Resize(8, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) src.PixelSet(x, y, TBpp8(uint8_t(10 * x + y)));
  // Cell 0 (x 0..3): mask sum 15 < 16 → left alone; cell 1: sum 16 → replaced.
  mask.PixelSet(0, 0, TBpp8(15));
  mask.PixelSet(4, 0, TBpp8(16));
  CFilterInfo info = InfoFor(NRECT(0, 0, 8, 4));
  info.mask = &mask;
  ASSERT_TRUE(dst.Copy(src));
  Mosaic(&info, &src, &dst, 4, 4, 1);
  // Every pixel of cell 1 changes, though the mask is set at just one: (880 + 24) / 16 rounds down
  // to 56.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(dst.PixelGet(x, y).v, x < 4 ? src.PixelGet(x, y).v : (4 * (40 + 50 + 60 + 70) + 4 * 6) / 16)
          << x << "," << y;
}

}  // namespace
}  // namespace neet
