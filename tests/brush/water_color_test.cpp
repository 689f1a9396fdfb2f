/*
 * Checks the paint a watercolour brush carries. Initialize sets the base colour and mixes in what
 * was picked up from the canvas. Mix then pulls the running colour towards four canvas samples and
 * refills it from the base. PixelGetAverage and SetAveragePos cover the sampling: one averages
 * pixels at given positions, the other lays out a grid of positions.
 */
#include "engine/brush/water_color.h"
#include "tests/support/colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace neet {
namespace {

using testing_support::kClear;

// Takes red first, although the pixel stores blue first.
TBpp32 Rgb(int r, int g, int b, int a = 255) { return TBpp32{uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a)}; }

TEST(WaterColorTest, InitializeTakesThePickUpByItsAlpha) {
  CWaterColor wc;
  wc.Initialize32(Rgb(255, 0, 0), Rgb(0, 0, 0), 0.7);
  // 0.7 x 255 from the pick-up plus 0.3 x 0 from the brush. The running value keeps the fraction,
  // and Color32 cuts it to 178.
  EXPECT_DOUBLE_EQ(wc.red, 178.5);
  EXPECT_DOUBLE_EQ(wc.green, 0.0);
  EXPECT_EQ(wc.Color32(), Rgb(178, 0, 0));

  wc.Initialize32(Rgb(200, 200, 200, 0), Rgb(10, 20, 30), 1.0);  // nothing under the brush
  EXPECT_DOUBLE_EQ(wc.red, 10.0);
  EXPECT_DOUBLE_EQ(wc.blue, 30.0);

  wc.Initialize8(Rgb(100, 0, 0, 0), Rgb(255, 255, 255), 1.0);  // white brush: base ink 0
  EXPECT_EQ(wc.base.r, 0);
  // The 8-bit form reads the ink from the red field and, unlike the 32-bit one, is not stopped by
  // an alpha of 0.
  EXPECT_DOUBLE_EQ(wc.red, 100.0);
  wc.Initialize8(Rgb(100, 0, 0, 0), Rgb(0, 0, 0), 0.0);
  EXPECT_EQ(wc.base.r, 255);
  EXPECT_EQ(wc.Color8().v, 255);
}

TEST(WaterColorTest, MixWeighsSamplesByTheirCover) {
  CWaterColor wc;
  wc.Initialize32(kClear, Rgb(100, 100, 100), 1.0);
  // Only the running colour is zeroed; the base stays 100, so a refill of 0.045 adds 4.5.
  wc.red = wc.green = wc.blue = 0.0;
  // Transparent ground: only the refill acts.
  wc.Mix32(kClear, kClear, kClear, kClear, 0.14, 0.045);
  EXPECT_DOUBLE_EQ(wc.red, 4.5);

  // Four opaque samples of one colour, no refill: 14 % of the way.
  CWaterColor full;
  full.Initialize32(kClear, Rgb(0, 0, 0), 1.0);
  const TBpp32 a = Rgb(200, 100, 0);
  full.Mix32(a, a, a, a, 0.14, 0.0);
  EXPECT_DOUBLE_EQ(full.red, 28.0);
  EXPECT_DOUBLE_EQ(full.green, 14.0);

  // Two of them transparent: the same mean at half the strength.
  CWaterColor half;
  half.Initialize32(kClear, Rgb(0, 0, 0), 1.0);
  half.Mix32(a, kClear, a, kClear, 0.14, 0.0);
  EXPECT_DOUBLE_EQ(half.red, 14.0);

  CWaterColor ink;
  ink.Initialize8(Rgb(0, 0, 0, 0), Rgb(255, 255, 255), 1.0);
  ink.Mix8(Rgb(255, 0, 0), Rgb(255, 0, 0), kClear, kClear, 1.0, 0.0);
  // Two of four samples are opaque, so full strength is halved: 255 x 0.5.
  EXPECT_DOUBLE_EQ(ink.red, 127.5);
}

TEST(WaterColorTest, AverageAndGrid) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(16, 16));
  image.PixelSet(0, 3, Rgb(40, 80, 120));
  // One opaque pixel and three outside: alpha 63, colour exact. (-0.5, 3)
  // reads column 0.
  const std::vector<CVector2<double>> points = {{-0.5, 3.0}, {-2.0, 3.0}, {20.0, 1.0}, {3.0, 40.0}};
  // Alpha is 255 / 4 cut to 63. The transparent samples lower only the alpha and do not darken the
  // colour.
  EXPECT_EQ(PixelGetAverage(&image, points), Rgb(40, 80, 120, 63));
  EXPECT_EQ(PixelGetAverage(&image, {}), kClear);

  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(8, 8));
  grey.PixelSet(1, 1, TBpp8(255));
  EXPECT_EQ(PixelGetAverage(&grey, {{1.5, 1.2}, {5.0, 5.0}}).v, 127);

  std::vector<CVector2<double>> grid = {{-1.0, -1.0}};
  SetAveragePos(grid, 100.0, 100.0, 16.0);
  // 17 x 17 positions, from -8 to +8 around the centre in steps of 1, with x running fastest.
  ASSERT_EQ(grid.size(), 1u + 289u);  // appends
  EXPECT_EQ(grid[1], CVector2<double>(92.0, 92.0));
  EXPECT_EQ(grid[2], CVector2<double>(93.0, 92.0));
  EXPECT_EQ(grid.back(), CVector2<double>(108.0, 108.0));
}

}  // namespace
}  // namespace neet
