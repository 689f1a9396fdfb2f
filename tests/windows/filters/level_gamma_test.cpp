// The levels dialog's rules: gamma from the input points and the display
// level the histogram is taken from.
#include <gtest/gtest.h>

#include "app/windows/filters/level_gamma.h"
#include "engine/panels/track_bar.h"

namespace {

// The middle of 0 and 255 is 127.5, and grey points close to it, from 127 to 129, count as exactly
// 1.0. With black at 100 the middle moves to (100 + 255) / 2 = 177.5.
TEST(LevelGammaTest, GammaFromTheInputPoints) {
  const struct {
    double black, grey, white, gamma;
  } exact[] = {{0, 127, 255, 1.0}, {0, 128, 255, 1.0}, {0, 129, 255, 1.0}, {100, 177.5, 255, 1.0}};
  for (const auto& c : exact) EXPECT_EQ(level_gamma::Gamma(c.black, c.grey, c.white), c.gamma) << c.grey;
  EXPECT_LT(level_gamma::Gamma(0, 1, 255), 0.05);
  EXPECT_NEAR(level_gamma::Gamma(0, 254, 255), 5.0, 0.1);
  EXPECT_DOUBLE_EQ(level_gamma::Gamma(0, 64, 255), 0.5);
  EXPECT_DOUBLE_EQ(level_gamma::Gamma(0, 192, 255), 3.0);
}

TEST(LevelGammaTest, GreyFollowsWhileBlackOrWhiteIsDragged) {
  neet::CMultiTrackBar input;
  input.InitPos(44, 108, 256, 21);
  input.InitRange(0, 255, 255);
  for (double v : {0.0, 128.0, 255.0}) input.AddPos(v);
  // Grey at 128 stood for gamma 1.0, so it has to move to the new middle, 177.5, to keep it.
  input.SetPos(0, 100);
  input.dragging = true;
  input.dragIndex = 0;
  level_gamma::CorrectGamma(input);
  EXPECT_DOUBLE_EQ(input.Pos(1), 177.5);
  input.dragIndex = 1;
  input.SetPos(1, 140);
  level_gamma::CorrectGamma(input);
  EXPECT_DOUBLE_EQ(input.Pos(1), 140);
}

// The results fit halving the longer side until it is at most 1536: 32760 / 32 is 1023, while
// 32760 / 16 is still too long. A side of 200000 is too long even after five halvings and gives
// -1.
TEST(LevelGammaTest, HistogramLevelBySize) {
  const struct {
    int w, h, level;
  } cases[] = {{1000, 1000, 0}, {1536, 1536, 0}, {1600, 1600, 1}, {32760, 100, 5}, {100, 32760, 5}, {200000, 10, -1}};
  for (const auto& c : cases) EXPECT_EQ(level_gamma::HistogramLevel(c.w, c.h), c.level) << c.w << "x" << c.h;
}

}  // namespace
