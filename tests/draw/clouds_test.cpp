/*
 * Checks the cloud generator from its parts up to the finished picture: tile size and easing
 * curve, lattice sampling, then whole noise fills on 32-bit and 8-bit tiled images. The last test
 * passes one filter request and one settings object through three fills and changes them in
 * between, so its steps depend on their order.
 */
#include "engine/draw/clouds.h"

#include <gtest/gtest.h>

#include "tests/draw/filter_fixtures.h"

namespace neet {
namespace {

using namespace filter_fixtures;

TEST(Clouds, TileSizesAndEase) {
  // The expected size is the largest of 128, 256 and 512 that does not exceed n, with 128 as the
  // floor: 511 gives 256, 1 gives 128.
  const std::pair<int, int> sizes[] = {{1, 128}, {255, 128}, {256, 256}, {511, 256}, {512, 512}, {9000, 512}};
  for (const auto& [n, size] : sizes) EXPECT_EQ(CValueNoiseInfo::GetTileSize(n), size) << n;
  CEaseFunction ease;
  ease.SetCosine();
  EXPECT_EQ(ease.weight[0], 0);
  EXPECT_EQ(ease.weight[128], 128);
  EXPECT_EQ(ease.weight[255], 255);
  EXPECT_LT(ease.weight[20], 20);  // slow start
}

TEST(Clouds, BilinearSampleReadsOnePixelBehind) {
  CImage8 lattice(4, 3);
  // Each value spells out its coordinates, so 32 points to x = 3, y = 2.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) lattice.PixelSet(x, y, TBpp8(uint8_t(10 * x + y)));
  TBpp8 out;
  // Positions are 16.16 fixed point. Position 0 reads index -1, which wraps to the last column and
  // row when the final argument is true and yields 0 when it is false.
  PixelGetBL(&lattice, 0, 0, out, nullptr, true);
  EXPECT_EQ(out.v, 32);  // pixel (3, 2)
  PixelGetBL(&lattice, 2 << 16, 1 << 16, out, nullptr, true);
  EXPECT_EQ(out.v, 10);  // pixel (1, 0)
  PixelGetBL(&lattice, 0, 0, out, nullptr, false);
  EXPECT_EQ(out.v, 0);
}

TEST(Clouds, RampRunsFromTheSecondColourToTheFirst) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(200, 100));
  CFilterInfo info;
  info.rect = NRECT(0, 0, 200, 100);
  CValueNoiseInfo settings;
  settings.seed = 12345;
  settings.SetCloud();
  const TBpp32 first{0, 0, 255, 255}, second{255, 0, 0, 255};
  ASSERT_TRUE(ValueNoise32(&info, &image, first, second, &settings));
  bool sawFirst = false, sawSecond = false;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const TBpp32 p = image.PixelGet(x, y);
      ASSERT_EQ(p.a, 255);
      // Both end colours have red + blue = 255, so the blend's rounding must preserve that sum at
      // every step between them.
      ASSERT_EQ(p.r + p.b, 255);  // on the ramp
      sawFirst |= p == first;
      sawSecond |= p == second;
    }
  EXPECT_TRUE(sawFirst);
  EXPECT_TRUE(sawSecond);

  // The same seed draws the same clouds; a mask of 0 keeps the pixels.
  CImageTile32 again;
  ASSERT_TRUE(again.Resize(200, 100));
  ASSERT_TRUE(ValueNoise32(&info, &again, first, second, &settings));
  ExpectEqual(again, Plain(image));
  // Never written after the resize, so it selects nothing: the fill below still returns true but
  // must not allocate a single tile.
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(200, 100));
  info.mask = &mask;
  settings.seed = 999;
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(200, 100));
  ASSERT_TRUE(ValueNoise8(&info, &grey, TBpp8(255), TBpp8(0), &settings));
  EXPECT_TRUE(grey.AllocatedRect().IsNull());
}

}  // namespace
}  // namespace neet
