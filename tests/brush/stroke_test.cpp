/*
 * Checks how a stroke collects pen samples and reshapes them afterwards. Add corrects a sample by
 * averaging recent raw ones, filters out samples that come too close and too soon, and stores the
 * rest in points. The later steps, such as smoothing, tapering, thinning, interpolation and
 * prediction, work on those stored points. Time comes from a fake clock and randomness from a
 * seeded generator, so results can be compared exactly.
 */
#include "engine/brush/stroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/os/random.h"
#include "tests/support/fake_clock.h"

namespace neet {
namespace {

// InitStrokePoint comes first because only position, pressure and tick are set here; the other
// fields keep its defaults.
TStrokePoint TickedSample(double x, double y, double pressure = 1.0, int64_t tick = 0) {
  TStrokePoint p;
  InitStrokePoint(p);
  p.x = x;
  p.y = y;
  p.pressure = pressure;
  p.tick = tick;
  return p;
}

// Holds the clock that stamps the samples. Feed returns what Add returns: whether the sample was
// kept.
class StrokeTest : public ::testing::Test {
 protected:
  // Adds a sample stamped with the clock, as the brush events do.
  bool Feed(CStroke& s, double x, double y, double pressure = 1.0, double scale = 1.0,
            bool force = false) {
    TStrokePoint p = TickedSample(x, y, pressure, clock_.Now());
    return s.Add(p, scale, force, false);
  }
  // A stroke of n points along x, one pixel apart.
  CStroke Line(int n, double pressure = 1.0) {
    CStroke s;
    // Forced, because points one pixel apart at the same tick would be filtered out from the ninth
    // on.
    for (int i = 0; i < n; ++i) Feed(s, i, 0, pressure, 1.0, true);
    return s;
  }

  testing_support::FakeClock clock_{1000};
};

TEST_F(StrokeTest, FirstSampleIsPrimedSevenTimes) {
  CStroke primed;
  TStrokePoint p = TickedSample(3, 4);
  // The last argument asks for the priming: one call stores seven points. Forcing alone does not
  // do that, as Line shows by getting exactly n points.
  EXPECT_TRUE(primed.Add(p, 1.0, true, true));
  EXPECT_EQ(primed.Count(), 7);
  CStroke plain;
  EXPECT_TRUE(plain.Add(p, 1.0, false, false));
  EXPECT_EQ(plain.Count(), 1);
}

TEST_F(StrokeTest, RepeatedPositionsAreDroppedUnlessKept) {
  CStroke s;
  Feed(s, 5, 5);
  EXPECT_FALSE(Feed(s, 5, 5));
  EXPECT_TRUE(Feed(s, 5.1, 5));  // fewer than 8 points always pass the filter
  s.keepRepeats = true;
  EXPECT_TRUE(Feed(s, 5.1, 5));
  EXPECT_EQ(s.Count(), 3);
}

TEST_F(StrokeTest, FilterNeedsDistanceOnScreenOrTime) {
  struct Case {
    double dx;
    uint32_t ms;
    bool force;
    bool added;
  };
  const Case cases[] = {
      {2, 10, false, false},  // 2 x scale 2 < 5 and 10 ms < 50
      {3, 10, false, true},   // 6 screen pixels
      {2, 60, false, true},   // waited long enough
      {2, 10, true, true},    // forced
  };
  for (const Case& c : cases) {
    // Eight points are just enough for the filter to apply. The last one sits at x = 7 with the
    // current tick, so dx and ms are measured from it.
    CStroke s = Line(8);
    clock_.Advance(c.ms);
    EXPECT_EQ(Feed(s, 7 + c.dx, 0, 1.0, 2.0, c.force), c.added) << c.dx << " " << c.ms;
  }
}

TEST_F(StrokeTest, FilterTimeSurvivesTheTickWrap) {
  clock_.Set(0xFFFFFFF0u);
  CStroke s = Line(8);
  clock_.Advance(0x20);  // wraps to 0x10: 32 ms later
  EXPECT_FALSE(Feed(s, 8, 0));
  // The rejected sample does not restart the wait. The time is counted from the last stored point,
  // 32 + 40 = 72 ms, whereas 40 ms alone would still be too short.
  clock_.Advance(40);
  EXPECT_TRUE(Feed(s, 8, 0));
}

TEST_F(StrokeTest, CorrectionAveragesTheLatestRawSamples) {
  CStroke s;
  s.window = 3;
  const double xs[] = {0, 4, 8, 12, 16};
  std::vector<double> got;
  for (double x : xs) {
    TStrokePoint p = TickedSample(x, 2 * x, x / 16);
    p.twist = 0.7;
    // Add writes the corrected values back into the caller's sample, which is why p can be read
    // afterwards. Twist is left out of the averaging.
    s.Add(p, 1.0, true, false);
    got.push_back(p.x);
    EXPECT_EQ(p.twist, 0.7);
  }
  // A window of 3 averages the new sample with up to three earlier raw ones: the fourth gives (0 +
  // 4 + 8 + 12) / 4 = 6 and the fifth (4 + 8 + 12 + 16) / 4 = 10. Averaging corrected samples
  // instead would give other numbers.
  EXPECT_EQ(got, (std::vector<double>{0, 2, 4, 6, 10}));
  EXPECT_EQ(s.points.back().y, 20);
  EXPECT_EQ(s.points.back().pressure, 10.0 / 16);
  EXPECT_EQ(s.lastInput.x, 16);  // before correction
  EXPECT_EQ(s.raw.size(), 4u);

  CStroke off;
  TStrokePoint p = TickedSample(9, 9);
  // With the default window the sample passes unchanged and no raw history is gathered.
  off.Add(p, 1.0, false, false);
  EXPECT_EQ(p.x, 9);
  EXPECT_TRUE(off.raw.empty());
}

TEST_F(StrokeTest, LinearAndBezierInterpolation) {
  CStroke s;
  for (int i = 0; i < 4; ++i) {
    TStrokePoint p = TickedSample(10 * i, 5 * i, 0.25 * i);
    s.Add(p, 1, true, false);
  }
  double x = 0, y = 0, pr = 0, len = 0;
  s.bezier = false;
  for (double t : {0.0, 0.5, 0.9}) {
    // No segment starts at the last point, so t has no effect and the length is 0.
    ASSERT_TRUE(s.GetInterpolate(3, t, &x, &y, &pr, &len));  // last point
    EXPECT_EQ(x, 30);
    EXPECT_EQ(len, 0);
  }
  // Evenly spaced collinear points: the Bezier segment is the straight one.
  s.bezier = true;
  // Starts at the x of point 1, so the loop shows x growing strictly between points 1 and 2.
  double lastX = 10;
  for (double t : {0.25, 0.5, 0.75}) {
    ASSERT_TRUE(s.GetInterpolate(1, t, &x, &y, &pr, &len));
    EXPECT_NEAR(y, x / 2, 1e-9);
    EXPECT_GT(x, lastX);
    EXPECT_LT(x, 20);
    lastX = x;
    // Pressure runs linearly from 0.25 at point 1 to 0.5 at point 2, while the length is that of
    // the whole chord and does not depend on t.
    EXPECT_DOUBLE_EQ(pr, 0.25 + 0.25 * t);
    EXPECT_DOUBLE_EQ(len, std::hypot(10, 5));
  }
  // A bend: the Bezier leaves the chord, pressure stays linear.
  s.points[2].y = 40;
  s.GetInterpolate(1, 0.5, &x, &y, &pr, &len);
  EXPECT_NE(y, 0.5 * (5 + 40));
  EXPECT_DOUBLE_EQ(pr, 0.375);
}

TEST_F(StrokeTest, EmptyStrokeReadsSafely) {
  CStroke s;
  double x = 1, y = 1, pr = 1, len = 1;
  // On failure the outputs keep the caller's values, here 1.
  EXPECT_FALSE(s.GetInterpolate(0, 0.5, &x, &y, &pr, &len));
  EXPECT_EQ(x, 1);
  // The pointer form reports an empty stroke as null; the value forms return a point at zero.
  EXPECT_EQ(s.GetClampPosP(0), nullptr);
  EXPECT_EQ(s.GetClampPos(3).x, 0);
  EXPECT_EQ(s.GetPredictPos(-2).x, 0);
  s.SetAverage3(0);
  s.SetAverage3();
  s.SetIriNuki();
  s.SetIriNukiRand();
  s.CutNearPoint(1);
  EXPECT_EQ(s.Count(), 0);
}

TEST_F(StrokeTest, FixedTaper) {
  CStroke s = Line(10, 0.8);
  s.SetIriNuki();
  // The first four points are scaled by 0, 1/4, 1/2 and 3/4, the last three by 3/4, 1/2 and 0, so
  // the two ends are not mirror images.
  const double want[] = {0, 0.2, 0.4, 0.6, 0.8, 0.8, 0.8, 0.6, 0.4, 0};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(s.points[i].pressure, want[i], 1e-12) << i;

  CStroke shortStroke = Line(4, 0.8);
  // Four points are too few for this taper and stay as they are.
  shortStroke.SetIriNuki();
  for (const auto& p : shortStroke.points) EXPECT_EQ(p.pressure, 0.8);
}

TEST_F(StrokeTest, RandomTaperRangesAndRepeatsForASeed) {
  CStroke a = Line(12);
  Srand(42);
  a.SetIriNukiRand();
  for (int i = 0; i < 12; ++i) {
    // The two outer points at each end are drawn from 0.2 to 0.5, the inner ones from 0.3 to 1.0.
    const bool end = i < 2 || i >= 10;
    EXPECT_GE(a.points[i].pressure, end ? 0.2 : 0.3) << i;
    EXPECT_LE(a.points[i].pressure, end ? 0.5 : 1.0) << i;
  }
  CStroke b = Line(12);
  Srand(42);
  b.SetIriNukiRand();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(a.points[i].pressure, b.points[i].pressure);

  // Two points from each end already cover all four, so no inner range applies.
  CStroke four = Line(4);
  four.SetIriNukiRand();
  for (const auto& p : four.points) {
    EXPECT_GE(p.pressure, 0.2);
    EXPECT_LE(p.pressure, 0.5);
  }
}

TEST_F(StrokeTest, ThreePointSmoothing) {
  CStroke s;
  const double ys[] = {0, 0, 9, 0, 0};
  for (int i = 0; i < 5; ++i) {
    TStrokePoint p = TickedSample(i, ys[i]);
    p.altitude = -0.5;
    s.Add(p, 1, true, false);
  }
  s.points[0].y = 3;
  CStroke whole;
  // Smoothing the copy leaves s untouched for the point by point case below.
  whole.Copy(&s);
  whole.SetAverage3();
  // Every value from the unsmoothed neighbours; ends average themselves twice.
  const double want[] = {2, 4, 3, 3, 0};
  // The input is 3, 0, 9, 0, 0. Point 0 gives (3 + 3 + 0) / 3 = 2 and point 1 gives (3 + 0 + 9) /
  // 3 = 4.
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(whole.points[i].y, want[i]) << i;
  EXPECT_DOUBLE_EQ(whole.points[0].x, 1.0 / 3);
  EXPECT_EQ(whole.points[2].altitude, -0.5);

  // In place, one point at a time, a point reads its already smoothed neighbour.
  s.SetAverage3(1);
  s.SetAverage3(2);
  // Point 1 has already become 4, so the result is 13 / 3 instead of the 3 above.
  EXPECT_DOUBLE_EQ(s.points[2].y, (4 + 9 + 0) / 3.0);
  // Far before the start all three indices clamp to the first point.
  EXPECT_DOUBLE_EQ(s.GetAverage3(-4).y, 3);
}

TEST_F(StrokeTest, PredictionBeyondTheEnds) {
  CStroke s;
  const double ps[] = {0.5, 0.6, 0.7, 0.9};
  for (int i = 0; i < 4; ++i) {
    TStrokePoint p = TickedSample(10 * i, 0, ps[i], 100 * i);
    s.Add(p, 1, true, false);
  }
  const TStrokePoint after = s.GetPredictPos(5);  // two steps beyond the end
  // Each step beyond the end moves 0.4 of the last spacing, 0.4 x 10 = 4. Pressure and tick
  // advance by their full last difference, so the tick is 300 + 2 x 100.
  EXPECT_NEAR(after.x, 30 + 2 * 4, 1e-9);
  EXPECT_NEAR(after.y, 0, 1e-9);
  EXPECT_EQ(after.pressure, 1.0);  // 0.9 + 2 x 0.2, clamped
  EXPECT_EQ(after.tick, 500);
  const TStrokePoint before = s.GetPredictPos(-1);
  EXPECT_NEAR(before.x, -4, 1e-9);
  EXPECT_NEAR(before.pressure, 0.4, 1e-12);
  EXPECT_EQ(s.GetPredictPos(2).x, 20);

  // A resting pen repeats the point before the end: straight on, whichever
  // way the stroke runs.
  for (double dx : {10.0, -10.0}) {
    CStroke rest;
    // Written straight into points, because Add would drop the repeated position.
    for (double x : {0.0, dx, dx, 2 * dx}) rest.points.push_back(TickedSample(x, 0));
    const TStrokePoint beyond = rest.GetPredictPos(5);
    EXPECT_NEAR(beyond.x, 2 * dx + 2 * 0.4 * dx, 1e-9) << dx;
    EXPECT_NEAR(beyond.y, 0, 1e-9) << dx;
  }

  CStroke two;
  two.points = {s.points[0], s.points[1]};
  // Two points are not enough to predict from, so indices outside the stroke clamp to the nearest
  // end.
  EXPECT_EQ(two.GetPredictPos(-3).x, 0);
  EXPECT_EQ(two.GetPredictPos(9).x, 10);
}

TEST_F(StrokeTest, CutNearPointThinsInnerPoints) {
  CStroke s;
  for (double x : {0.0, 1.0, 2.5, 3.0, 6.0, 6.5}) {
    TStrokePoint p = TickedSample(x, 0);
    s.Add(p, 1, true, false);
  }
  s.CutNearPoint(2.0);
  std::vector<double> xs;
  for (const auto& p : s.points) xs.push_back(p.x);
  // Distance is measured from the last kept point: 1 is too near 0, and 3 too near 2.5. The last
  // point stays although it is only 0.5 from 6.
  EXPECT_EQ(xs, (std::vector<double>{0, 2.5, 6, 6.5}));
}

TEST_F(StrokeTest, ClearAndCopyKeepTheSettings) {
  CStroke s = Line(3);
  s.window = 2;
  s.minInterval = 25;
  s.bezier = false;
  s.dirtyRect.Set(1, 2, 3, 4);
  CStroke c;
  // Copy takes the points and the settings but not the dirty rectangle.
  c.Copy(&s);
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.minInterval, 25u);
  EXPECT_FALSE(c.bezier);
  EXPECT_TRUE(c.dirtyRect.IsNull());
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_TRUE(s.dirtyRect.IsNull());
  EXPECT_EQ(s.window, 2);
}

// The same samples at the same clock give the same stroke, taper included.
TEST_F(StrokeTest, SameSamplesGiveTheSameStroke) {
  auto run = [this]() {
    // Clock and seed are both reset, since the filter depends on the one and the random taper on
    // the other.
    clock_.Set(5000);
    Srand(7);
    CStroke s;
    s.window = 2;
    s.minInterval = 25;
    s.minDistance = 1.0;
    for (int i = 0; i < 40; ++i) {
      clock_.Advance(i % 3 == 0 ? 30 : 4);
      Feed(s, 3.0 * std::sin(i * 0.3) + 0.4 * i, 0.7 * i, 0.5 + 0.01 * i, 1.5);
    }
    s.SetAverage3();
    s.SetIriNukiRand();
    std::vector<double> v;
    for (const auto& p : s.points) {
      v.insert(v.end(), {p.x, p.y, p.pressure, static_cast<double>(p.tick)});
    }
    return v;
  };
  const std::vector<double> first = run();
  // Each point adds four values, so this asks for more than 8 surviving points; an almost empty
  // stroke would make the comparison worthless.
  EXPECT_GT(first.size(), 4u * 8);
  EXPECT_EQ(run(), first);
}

TEST(StrokePoint, ForceAndAdd) {
  TStrokePoint p{1, 2, 1.5, -0.2, -3, 2, 7};
  // Pressure and twist are clamped to at most 1 and at least 0 here, the two tilt fields to -1 and
  // 1; position and tick stay as given.
  ForceStrokePoint(p);
  EXPECT_EQ(p.pressure, 1);
  EXPECT_EQ(p.twist, 0);
  EXPECT_EQ(p.altitude, -1);
  EXPECT_EQ(p.azimuth, 1);
  TStrokePoint q{1, 1, 0.5, 0.5, 0.5, 0.5, 3};
  AddStrokePoint(p, q);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.altitude, -0.5);
  EXPECT_EQ(p.tick, 10);
  // Seven fields of eight bytes each, with no padding.
  static_assert(sizeof(TStrokePoint) == 56);
}

}  // namespace
}  // namespace neet
