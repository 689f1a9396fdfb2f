/*
 * Checks how pixels are counted into 256 bins and how such counts are drawn as a bar chart. The
 * counting test reads single bins after filling tiled and plain images, which treat transparent
 * pixels and absent tiles differently. The chart test starts from handwritten counts, so it does
 * not depend on the counting.
 */
#include "engine/draw/histogram.h"

#include <gtest/gtest.h>

#include <vector>

namespace neet {
namespace {

TEST(Histogram, CountsVisiblePixelsAndEmptyTilesAsZero) {
  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(300, 200));
  colour.PixelSet(5, 5, TBpp32{100, 100, 100, 255});
  colour.PixelSet(6, 5, TBpp32{10, 20, 30, 0});  // transparent: not counted
  colour.PixelSet(200, 150, TBpp32{1, 2, 3, 7});
  std::vector<uint32_t> all(256), r(256), g(256), b(256);
  GetHistBuf(all.data(), &colour);
  GetHistBuf(r.data(), g.data(), b.data(), &colour);
  // One grey pixel adds three here, one per channel; alpha 7 below still counts in full.
  EXPECT_EQ(all[100], 3u);
  EXPECT_EQ(all[1] + all[2] + all[3], 3u);
  EXPECT_EQ(all[0], 0u);
  EXPECT_EQ(r[100], 1u);
  // Braces list blue first and red third, so {1, 2, 3, 7} lands in b[1] and r[3].
  EXPECT_EQ(r[3], 1u);
  EXPECT_EQ(b[1], 1u);

  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(300, 200));
  grey.PixelSet(1, 1, TBpp8(9));
  std::vector<uint32_t> h(256);
  GetHistBuf(h.data(), &grey);
  EXPECT_EQ(h[9], 1u);
  EXPECT_EQ(h[0], 300u * 200u - 1u);

  CImage32 plain(2, 2);
  plain.Fill(TBpp32{30, 60, 90, 0});
  std::vector<uint32_t> every(256, 99);
  double mean = 0;
  std::fill(r.begin(), r.end(), 0);
  GetHistogramAll(&plain, every.data(), r.data(), g.data(), b.data(), &mean);
  // Plain pixels count despite alpha 0, once each at (30 + 60 + 90) / 3 = 60, and the 99s are
  // overwritten.
  EXPECT_EQ(every[60], 4u);
  EXPECT_EQ(every[0], 0u);
  EXPECT_EQ(r[90], 4u);
  EXPECT_DOUBLE_EQ(mean, 60.0);
}

TEST(Histogram, ChartsShadeBinsOutsideTheRange) {
  std::vector<uint32_t> h(256, 0);
  h[200] = 10;
  CImage32 chart(256, 50);
  DrawHistogram(h.data(), &chart, 1.0, TBpp32{0, 0, 0, 255}, 128, 255);
  EXPECT_EQ(chart.PixelGet(200, 0), (TBpp32{0, 0, 0, 255}));  // the full bar
  EXPECT_EQ(chart.PixelGet(201, 10), (TBpp32{255, 255, 255, 255}));
  EXPECT_EQ(chart.PixelGet(201, 49), (TBpp32{0, 0, 0, 255}));  // an empty bin still inks the bottom row
  EXPECT_LT(chart.PixelGet(50, 10).r, 255);                    // shaded left half
  EXPECT_EQ(chart.PixelGet(130, 10), (TBpp32{255, 255, 255, 255}));

  std::vector<uint32_t> zero(256, 0);
  CImage32 rgb(256, 20);
  DrawHistogram(zero.data(), zero.data(), zero.data(), &rgb, 1.0, 0, 255);
  for (int x = 0; x < 256; x += 17) EXPECT_EQ(rgb.PixelGet(x, 19), (TBpp32{64, 64, 64, 255}));
}

}  // namespace
}  // namespace neet
