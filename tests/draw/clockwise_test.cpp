#include "engine/draw/clockwise.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/vector2.h"

namespace neet {
namespace {

using Pts = std::vector<CVector2<double>>;

TEST(ClockWise, WindingOnAYDownScreen) {
  const struct {
    Pts poly;
    int want;
  } cases[] = {
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -1},  // clockwise on the screen
      {{{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 1},   // reversed
      {{{0, 0}, {5, 5}, {10, 10}}, 0},             // collinear
      {{{0, 0}, {10, 0}}, 0},                      // too few points
      {{}, 0},
      // One reflex vertex in a clockwise outline: right turns still prevail.
      {{{0, 0}, {10, 0}, {10, 10}, {5, 4}, {0, 10}}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ClockWise(c.poly), c.want) << c.poly.size();
  // Any point type with x and y.
  EXPECT_EQ(ClockWise(std::vector<IPOINT>{{0, 0}, {0, 10}, {10, 10}}), 1);
}

}  // namespace
}  // namespace neet
