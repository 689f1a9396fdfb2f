// The arithmetic of the pattern paste: slider mappings, opacity, the offset
// drag, the tiled texture's repeat, levels and the limits.
#include "app/brushlayer/pattern_texture.h"

#include <gtest/gtest.h>

namespace {

using namespace pattern_texture;

TEST(PatternTextureTest, SliderMappings) {
  struct Case {
    int x, zoom, angle;
  };
  const Case cases[] = {{45, 50, -90}, {135, 250, 90}, {0, 5, -180}, {179, 396, 178}, {90, 100, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZoomFromPos(c.x, 180), c.zoom) << c.x;
    EXPECT_EQ(AngleFromPos(c.x, 180), c.angle) << c.x;
  }
  EXPECT_EQ(ZoomPos(100, 180), 90);
  EXPECT_EQ(ZoomPos(50, 180), 45);
  EXPECT_EQ(ZoomPos(400, 180), 180);
  EXPECT_EQ(AnglePos(0, 180), 90);
  EXPECT_EQ(AnglePos(-180, 180), 0);
  EXPECT_EQ(ZoomFromPos(10, 0), 400) << "a slider without width divides by nothing";
  EXPECT_EQ(ZoomFactor(500), 5.0);
  EXPECT_EQ(ZoomFactor(20000), 100.0);
  EXPECT_EQ(ZoomFactor(1), 0.05);
}

TEST(PatternTextureTest, DensityAsOpacity) {
  EXPECT_EQ(Alpha(33), 84);
  EXPECT_EQ(Alpha(1), 3);
  EXPECT_EQ(Alpha(50), 128);
  EXPECT_EQ(Alpha(100), 255);
  EXPECT_EQ(Alpha(0), 0);
}

TEST(PatternTextureTest, OffsetDragFollowsTheTurnedAndScaledPattern) {
  Offset straight = DragOffset({}, 10, 0, 0, 1.0, 1.0);
  EXPECT_DOUBLE_EQ(straight.x, -10);
  EXPECT_DOUBLE_EQ(straight.y, 0);
  Offset turned = DragOffset({}, 10, 0, 90, 1.0, 2.0);
  EXPECT_NEAR(turned.x, 0, 1e-9);
  EXPECT_NEAR(turned.y, 5, 1e-9);
  Offset far = DragOffset({}, 10, 0, 0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(far.x, -200) << "a zero scale counts 1, a zero zoom 0.05";
}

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
  const Case cases[] = {{0.51, 0, 1.0, 0.51}, {0.5, 1, 0.5, 1.0}, {0.3, 1, 0.5, 0.6},
                        {0.25, 2, 0.25, 1.0}, {0.05, 4, 0.0625, 0.8}, {2.0, 0, 1.0, 2.0}};
  for (const Case& c : cases) {
    const Level l = PasteLevel(c.z);
    EXPECT_EQ(l.level, c.level) << c.z;
    EXPECT_DOUBLE_EQ(l.factor, c.factor) << c.z;
    EXPECT_DOUBLE_EQ(l.zoom, c.zoom) << c.z;
  }
  EXPECT_EQ(PasteLevel(0.0).level, 6);
}

TEST(PatternTextureTest, LimitsInSixtyFourBits) {
  EXPECT_TRUE(AskBeforePaste(2048, 2048));
  EXPECT_FALSE(AskBeforePaste(2048, 2047));
  EXPECT_TRUE(AskBeforePaste(70000, 70000)) << "no wrap past 2^31";
  EXPECT_TRUE(SizeAllowed(8192, 8192));
  EXPECT_FALSE(SizeAllowed(8193, 2));
  EXPECT_FALSE(SizeAllowed(60000, 60000));
  EXPECT_FALSE(SizeAllowed(0, 5));
}

}  // namespace
