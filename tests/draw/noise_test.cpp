/*
 * Checks the noise filter on 8-bit, 32-bit and 1-bit images. NoiseSeed fixes the random sequence
 * before Noise runs, so the counts repeat from run to run. The tests bound how far values move,
 * how many pixels change, and which ones must stay as they were.
 */
#include "engine/draw/noise.h"

#include <gtest/gtest.h>

#include "tests/draw/filter_fixtures.h"

namespace neet {
namespace {

using namespace filter_fixtures;

TEST(Noise, AmountSetsTheRangeOfOffsets) {
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(100, 50));
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) grey.PixelSet(x, y, TBpp8(100));
  const CFilterInfo info = InfoFor(NRECT(0, 0, 100, 50));
  NoiseSeed(5);
  Noise(&info, &grey, 1.0);  // m = 1: every offset is 0
  ExpectEqual(grey, std::vector<TBpp8>(100 * 50, TBpp8(100)));
  Noise(&info, &grey, 2.0);  // offsets −1 or 0
  int lowered = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      const int v = grey.PixelGet(x, y).v;
      ASSERT_TRUE(v == 99 || v == 100) << v;
      lowered += v == 99;
    }
  // About half of the 5000 pixels should drop, some 2500; the wide bounds only rule out a lopsided
  // choice.
  EXPECT_GT(lowered, 1000);
  EXPECT_LT(lowered, 4000);
}

TEST(Noise, RepeatsForASeedAndLeavesTransparentPixels) {
  CImageTile32 a, b;
  ASSERT_TRUE(a.Resize(200, 150));
  FillRandom(a, 31, [](int c, int) { return c == 0; });
  ASSERT_TRUE(b.Copy(a));
  const auto before = Plain(a);
  const CFilterInfo info = InfoFor(NRECT(0, 0, 200, 150));
  // Seeded once for two calls: b can only match a if a call does not move on the state from which
  // the next one starts.
  NoiseSeed(77);
  Noise(&info, &a, 64.0, 0);
  Noise(&info, &b, 64.0, 0);
  ExpectEqual(b, Plain(a));
  int changed = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const TBpp32 was = before[size_t(y) * 200 + x], now = a.PixelGet(x, y);
      EXPECT_EQ(now.a, was.a);
      if (was.a == 0) {
        EXPECT_EQ(now, was);
      }
      changed += now != was;
    }
  // Only the first tile column is filled, so at most 128 * 150 = 19200 pixels can change.
  EXPECT_GT(changed, 10000);
  EXPECT_TRUE(a.TileGet(1, 0) == nullptr);  // empty tiles stay empty
}

TEST(Noise, MonochromeFlipsWithItsOdds) {
  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(256, 256));
  const CFilterInfo info = InfoFor(NRECT(0, 0, 256, 256));
  NoiseSeed(3);
  Noise(&info, &mono, 512.0);  // odds 128 / 256
  int set = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) set += mono.PixelGet(x, y).v;
  // Half of 65536 pixels is 32768, with a standard deviation of 128, so the tolerance is over
  // eleven deviations.
  EXPECT_NEAR(set, 32768, 1500);
  CImageTile1 rare;
  ASSERT_TRUE(rare.Resize(256, 256));
  Noise(&info, &rare, 1.0);  // odds 1 / 256
  set = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) set += rare.PixelGet(x, y).v;
  // 65536 / 256 = 256 flips are expected, with a deviation near 16; 80 is five of those.
  EXPECT_NEAR(set, 256, 80);
}

}  // namespace
}  // namespace neet
