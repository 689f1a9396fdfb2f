// The arithmetic of the pattern paste: the tiled texture's repeat, levels
// and the limits.
#include "app/brushlayer/pattern_texture.h"

#include <gtest/gtest.h>

namespace {

using namespace pattern_texture;

// Checks the texture arithmetic against tables of worked values, with no window or shared state.
// Halving a side never takes it below 1: 100 halved seven times would be under one pixel.
TEST(PatternTextureTest, TiledTextureRepeatAndLevels) {
  struct Case {
    int w, h, n;
  };
  const Case cases[] = {{16, 16, 16}, {40, 40, 8}, {100, 40, 4}, {128, 128, 1}, {31, 40, 8}, {200, 100, 4}};
  for (const Case& c : cases) EXPECT_EQ(TileRepeat(c.w, c.h), c.n) << c.w << "x" << c.h;
  EXPECT_EQ(Level1Side(100, 1), 50);
  EXPECT_EQ(Level1Side(100, 2), 26) << "25 rounded up to even";
  EXPECT_EQ(Level1Side(100, 7), 1);
  EXPECT_EQ(Level1Side(1, 3), 1);
}

TEST(PatternTextureTest, PasteLevelByZoom) {
  struct Case {
    double z;
    int level;
    double factor, zoom;
  };
  // The factor is one half to the power of the level, and the zoom is what remains: 0.05 gives
  // level 4, factor 0.0625, and 0.05 / 0.0625 = 0.8.
  const Case cases[] = {{0.51, 0, 1.0, 0.51}, {0.5, 1, 0.5, 1.0}, {0.3, 1, 0.5, 0.6},
                        {0.25, 2, 0.25, 1.0}, {0.05, 4, 0.0625, 0.8}, {2.0, 0, 1.0, 2.0}};
  for (const Case& c : cases) {
    const Level l = PasteLevel(c.z);
    EXPECT_EQ(l.level, c.level) << c.z;
    EXPECT_DOUBLE_EQ(l.factor, c.factor) << c.z;
    EXPECT_DOUBLE_EQ(l.zoom, c.zoom) << c.z;
  }
  // No factor brings a zoom of zero up to size, so the level has to stop at a limit.
  EXPECT_EQ(PasteLevel(0.0).level, 6);
}

TEST(PatternTextureTest, LimitsInSixtyFourBits) {
  EXPECT_TRUE(AskBeforePaste(2048, 2048));
  // One row less than 2048 x 2048 is already under the limit, which itself still asks.
  EXPECT_FALSE(AskBeforePaste(2048, 2047));
  EXPECT_TRUE(AskBeforePaste(70000, 70000)) << "no wrap past 2^31";
  EXPECT_TRUE(SizeAllowed(8192, 8192));
  EXPECT_FALSE(SizeAllowed(8193, 2));
  EXPECT_FALSE(SizeAllowed(60000, 60000));
  EXPECT_FALSE(SizeAllowed(0, 5));
}

}  // namespace
