/*
 * Pins down the spline helpers with literal numbers: CreateStroke turns points into a dense
 * polyline, SubdivNum gives the number of samples for a length, and Interp and the two GetPos
 * calls evaluate single positions. The functions are called directly, and no state passes from one
 * test to the next.
 */
#include "engine/draw/catmull_rom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace neet {
namespace {

using Pts = std::vector<CVector2<double>>;

TEST(CatmullRom, StrokePassesThroughEveryPoint) {
  const Pts in = {{0, 0}, {40, 25}, {90, -10}, {95, 60}, {30, 70}};
  Pts out;
  CCatmullRom::CreateStroke(in, out);
  ASSERT_GT(out.size(), in.size());
  EXPECT_EQ(out.front(), in.front());
  EXPECT_EQ(out.back(), in.back());
  for (const auto& p : in) {
    EXPECT_NE(std::find(out.begin(), out.end(), p), out.end()) << p.x << "," << p.y;
  }
  // Consecutive samples stay close: the polyline is dense.
  for (size_t i = 1; i < out.size(); ++i) {
    EXPECT_LT(std::hypot(out[i].x - out[i - 1].x, out[i].y - out[i - 1].y), 8.0) << i;
  }
}

TEST(CatmullRom, StrokeEdgeCases) {
  // Starts with a stale point, so the empty result shows that old output is dropped.
  Pts out = {{9, 9}};
  CCatmullRom::CreateStroke({{1, 1}}, out);
  EXPECT_TRUE(out.empty());
  CCatmullRom::CreateStroke({{3, 4}, {3, 4}}, out);
  EXPECT_EQ(out, (Pts{{3, 4}}));
  CCatmullRom::CreateStroke({{0, 0}, {100, 0}}, out);
  EXPECT_EQ(out.size(), 21u);  // length 100 gives 20 samples, then the end
}

TEST(CatmullRom, SubdivisionCounts) {
  const std::pair<double, int> cases[] = {{1.9, 1}, {2, 5}, {15, 5}, {16, 8},
                                          {30, 15}, {31, 6}, {100, 20}};
  // The count does not grow steadily with the length: 30 gives 15, yet 31 drops to 6. The cases
  // therefore sit on both sides of the jumps at 2, 16 and 31.
  for (const auto& [len, count] : cases) EXPECT_EQ(CCatmullRom::SubdivNum(len), count) << len;
}

TEST(CatmullRom, InterpolationHitsTheInnerPointsAndNeighboursShapeIt) {
  EXPECT_DOUBLE_EQ(CCatmullRom::Interp(0, 1, 5, 2, 0.0), 1);
  EXPECT_DOUBLE_EQ(CCatmullRom::Interp(0, 1, 5, 2, 1.0), 5);
  EXPECT_DOUBLE_EQ(CCatmullRom::Interp(0, 1, 2, 3, 0.5), 1.5);  // evenly spaced: linear
  const Pts pts = {{0, 0}, {10, 0}, {20, 10}};
  double cx = 0, cy = 0, px = 0, py = 0;
  CCatmullRom::GetPosClamp(pts, 1, 0.5, &cx, &cy);
  CCatmullRom::GetPosPredict(pts, 1, 0.5, &px, &py);
  EXPECT_NE(cy, py);  // the end neighbour differs: repeated or continued
}

}  // namespace
}  // namespace neet
