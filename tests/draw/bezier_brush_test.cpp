#include "engine/draw/bezier_brush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace neet {
namespace {

using Pts = std::vector<CVector2<double>>;

TEST(BezierBrush, PerPointOutlineWalksOneSideAndBack) {
  CBezierBrush b;
  b.AddL(20.5, 0);  // five-step length above 15: 4 samples per walk
  Pts out;
  ASSERT_EQ(b.ExportBrushPressure(&out, 3.0, 0.0, {1.0, 1.0}), 10);
  ASSERT_EQ(out.size(), 10u);
  // Forward walk on the side of -normal (y < 0), back on +normal.
  EXPECT_NEAR(out.front().x, 0, 1e-9);
  EXPECT_NEAR(out.front().y, -3, 1e-9);
  EXPECT_NEAR(out.back().x, 0, 1e-9);
  EXPECT_NEAR(out.back().y, 3, 1e-9);
  // The end samples stay on their own sides, although a straight segment
  // has no derivative at its end.
  EXPECT_NEAR(out[4].x, 20.5, 1e-6);
  EXPECT_NEAR(out[4].y, -3, 1e-6);
  EXPECT_NEAR(out[5].x, 20.5, 1e-6);
  EXPECT_NEAR(out[5].y, 3, 1e-6);
}

TEST(BezierBrush, WidthFollowsThePressures) {
  CBezierBrush b;
  b.AddC(30, 40, 80, -40, 120, 0);
  b.AddC(160, 40, 200, 40, 240, 0);
  struct Case {
    std::vector<double> pressures;
    double k;
    double minHalfWidth, maxHalfWidth;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0.0, 0.0, 1e-9},   // both walks on the centre line
      {{1, 1, 1}, 0.3, 4.0, 4.0},    // full pressure: constant w
      {{0, 0, 0}, 0.25, 1.0, 1.0},   // no pressure keeps k of w
      {{0, 1, 0}, 0.0, 0.0, 4.0},    // swelling in the middle
  };
  for (const Case& c : cases) {
    Pts out;
    const int count = b.ExportBrushPressure(&out, 4.0, c.k, c.pressures);
    ASSERT_GT(count, 0);
    // Each forward sample i pairs with the backward sample count - 1 - i at
    // the same place; their distance is twice the half-width there.
    for (int i = 0; i < count / 2; ++i) {
      const double half = std::hypot(out[i].x - out[count - 1 - i].x,
                                     out[i].y - out[count - 1 - i].y) / 2;
      EXPECT_GE(half, c.minHalfWidth - 1e-6);
      EXPECT_LE(half, c.maxHalfWidth + 1e-6);
    }
  }
}

TEST(BezierBrush, BadArgumentsLeaveTheOutlineAlone) {
  CBezierBrush b;
  b.AddL(10, 0);
  b.AddL(20, 5);
  Pts out = {{7, 7}};
  EXPECT_EQ(b.ExportBrushPressure(&out, 2.0, 0.5, {1.0, 1.0}), 0);  // one short
  EXPECT_EQ(out, (Pts{{7, 7}}));

  CBezierBrush empty;
  EXPECT_EQ(empty.ExportBrushPressure(&out, 2.0, 0.5, {1.0}), 0);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(empty.ExportBrushPressure(&out, 2.0, 1, 1, 1), 0);
  EXPECT_TRUE(out.empty());

  std::vector<Pts> outs;
  EXPECT_FALSE(b.ExportBrushPath(outs, &b, 2.0, {1, 1, 1}));
}

TEST(BezierBrush, SegmentsOutsideTheViewGetOneSample) {
  CBezierBrush b(210, 10);
  b.AddC(260, 90, 320, -60, 400, 50);
  Pts inside;
  b.ExportBrushPressure(&inside, 2.0, 0.0, {1.0, 1.0});
  const NRECT view(0, 0, 100, 100);
  b.SetViewRect(&view);
  Pts outside;
  EXPECT_EQ(b.ExportBrushPressure(&outside, 2.0, 0.0, {1.0, 1.0}), 4);
  EXPECT_GT(inside.size(), 4u);
}

TEST(BezierBrush, ThreeValueProfileRunsStartMiddleEnd) {
  CBezierBrush b;
  b.AddL(100, 0);
  Pts out;
  const int count = b.ExportBrushPressure(&out, 10.0, 0.0, 1.0, 0.5);
  // Ten samples forward (length 100: 10 steps) plus the end, the same back.
  ASSERT_EQ(count, 22);
  EXPECT_NEAR(out[0].y, 0, 1e-9);     // pressure a = 0 at the start
  EXPECT_NEAR(out[5].y, -10, 1e-9);   // b = 1 in the middle
  EXPECT_NEAR(out[10].y, -5, 1e-9);   // c = 0.5 at the end
  EXPECT_NEAR(out[11].y, 5, 1e-9);
}

TEST(BezierBrush, PressureHelpers) {
  EXPECT_DOUBLE_EQ(CBezierBrush::Pressure(1, 0.0, 4, 1.0, 0.0), 0.25);
  EXPECT_DOUBLE_EQ(CBezierBrush::Pressure(0, 0.0, 4, 3.0, 2.0), 1.0);  // clamped
  EXPECT_DOUBLE_EQ(CBezierBrush::PressureM(1, 0.0, 4, 0.0, 1.0, 0.5), 0.5);
  EXPECT_DOUBLE_EQ(CBezierBrush::PressureM(1, 1.0, 4, 0.0, 1.0, 0.5), 1.0);
  EXPECT_DOUBLE_EQ(CBezierBrush::PressureM(3, 0.0, 4, 0.0, 1.0, 0.5), 0.75);
  EXPECT_DOUBLE_EQ(CBezierBrush::Pressure2(0.25, 0.0, 1.0), 0.25);
  EXPECT_DOUBLE_EQ(CBezierBrush::Pressure2(0.5, -4.0, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(CBezierBrush::BrushWidth(10, 0.5, 0.2), 6.0);
}

}  // namespace
}  // namespace neet
