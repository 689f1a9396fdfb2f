// The pattern paste dialog's arithmetic: slider mappings, opacity and the
// offset drag.
#include "app/windows/texture_slider_math.h"

#include <gtest/gtest.h>

namespace {

using namespace pattern_texture;

TEST(TextureSliderMathTest, SliderMappings) {
  struct Case {
    int x, zoom, angle;
  };
  // Zoom runs in two halves: 0 to 100 up to the middle, then 100 to 400. At 179 of 180 it is 100 +
  // 89 * 300 / 90 = 396.7, cut to 396, and position 0 is raised to 5.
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

TEST(TextureSliderMathTest, DensityAsOpacity) {
  EXPECT_EQ(Alpha(33), 84);
  // 1 % of 255 is 2.55, rounded to 3 rather than cut to 2.
  EXPECT_EQ(Alpha(1), 3);
  EXPECT_EQ(Alpha(50), 128);
  EXPECT_EQ(Alpha(100), 255);
  EXPECT_EQ(Alpha(0), 0);
}

TEST(TextureSliderMathTest, OffsetDragFollowsTheTurnedAndScaledPattern) {
  Offset straight = DragOffset({}, 10, 0, 0, 1.0, 1.0);
  EXPECT_DOUBLE_EQ(straight.x, -10);
  EXPECT_DOUBLE_EQ(straight.y, 0);
  // The drag is negated to (-10, 0), turned back by 90 degrees to (0, 10) and divided by the zoom
  // of 2, giving (0, 5).
  Offset turned = DragOffset({}, 10, 0, 90, 1.0, 2.0);
  EXPECT_NEAR(turned.x, 0, 1e-9);
  EXPECT_NEAR(turned.y, 5, 1e-9);
  Offset far = DragOffset({}, 10, 0, 0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(far.x, -200) << "a zero scale counts 1, a zero zoom 0.05";
}

}  // namespace
