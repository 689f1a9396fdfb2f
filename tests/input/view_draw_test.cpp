/*
 * Checks the outline drawing functions by the pixels they leave on a recording display. A test
 * hands Drawn a callback, which draws through a CViewFeedback, and Drawn returns the final colour
 * of each spot touched. Black and white are then compared separately, because an outline is a
 * black figure with a white twin shifted by a pixel, and black wins where they overlap. Several
 * tests take their expected pixels from the feedback's own Line, so they check how the outlines
 * are composed, not the line stepping itself.
 */
#include "engine/input/view_draw.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "tests/view/view_fixture.h"

namespace neet {
namespace {

constexpr int kW = 200, kH = 150;
constexpr uint32_t kBlack = kFeedbackBlack, kWhite = kFeedbackWhite;

using Spot = std::pair<int, int>;

// What the window shows after the plots: the last colour set on each spot.
std::map<Spot, uint32_t> Shown(const RecordingDisplay& display) {
  // Plots are replayed in order, so a later colour replaces an earlier one. White covered by black
  // therefore counts as black only.
  std::map<Spot, uint32_t> shown;
  for (const auto& p : display.plotted) shown[{p.x, p.y}] = p.rgb;
  return shown;
}

std::set<Spot> Spots(const std::map<Spot, uint32_t>& shown, uint32_t rgb) {
  std::set<Spot> spots;
  for (const auto& [spot, c] : shown)
    if (c == rgb) spots.insert(spot);
  return spots;
}

template <class Draw>
std::map<Spot, uint32_t> Drawn(Draw draw, RecordingDisplay* display = nullptr) {
  // Pass a display when the raw plots matter: the returned map merges repeated plots of one spot
  // and can't show how many were sent.
  RecordingDisplay local;
  RecordingDisplay& d = display ? *display : local;
  {
    // The feedback lives in its own block so that it is destroyed before the plots are read;
    // anything it sends on destruction is included.
    CViewFeedback feedback(&d, kW, kH);
    draw(feedback);
  }
  return Shown(d);
}

bool AllInside(const RecordingDisplay& display) {
  for (const auto& p : display.plotted)
    if (p.x < 0 || p.y < 0 || p.x >= kW || p.y >= kH) return false;
  return true;
}

TEST(ViewDrawTest, LinesLeaveTheEndOutAndPutTheTwinBesideThem) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int twinDx, twinDy;
  } cases[] = {
      {"wider than tall: twin below", 10, 10, 20, 13, 0, 1},
      {"taller than wide: twin right", 10, 10, 13, 20, 1, 0},
      {"exact diagonal: twin right", 10, 10, 20, 20, 1, 0},
      {"drawn backwards", 20, 13, 10, 10, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto shown = Drawn([&](CViewFeedback& f) { ViewDrawLine(f, c.x1, c.y1, c.x2, c.y2); });
    const auto black = Drawn([&](CViewFeedback& f) { f.Line(c.x1, c.y1, c.x2, c.y2, kBlack); });
    // One pixel per step along the longer axis, the end excluded: (10,10) to (20,13) gives max(10,
    // 3) = 10 pixels.
    const size_t n = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    ASSERT_EQ(black.size(), n);
    EXPECT_TRUE(black.count({c.x1, c.y1}));
    EXPECT_FALSE(black.count({c.x2, c.y2}));
    // Every black pixel of the line shows, and its twin (where black does
    // not cover it) is white.
    for (const auto& [spot, colour] : black) {
      EXPECT_EQ(shown.at(spot), kBlack);
      const Spot twin{spot.first + c.twinDx, spot.second + c.twinDy};
      if (!black.count(twin)) {
        EXPECT_EQ(shown.at(twin), kWhite);
      }
    }
    // As every black pixel is already known to show, this sum matches only if there is no stray
    // black and no third colour.
    EXPECT_EQ(Spots(shown, kWhite).size() + black.size(), shown.size());
  }
}

TEST(ViewDrawTest, PolygonIsWhiteOneDownRightUnderBlack) {
  // The first point must truncate to (10,10). An edge closing the figure from (12,28) back to it
  // would pass through (11,20), the spot probed below.
  const std::vector<CVector2<double>> points = {{10.7, 10.2}, {30, 10}, {30, 30}, {12, 28}};
  // Kept for its raw plot count, which equals the number of distinct spots only if no spot is
  // plotted twice.
  RecordingDisplay display;
  const auto shown = Drawn([&](CViewFeedback& f) { ViewDrawPolygon(f, points); }, &display);
  const auto black = Drawn([&](CViewFeedback& f) {
    for (size_t i = 0; i + 1 < points.size(); ++i)
      f.Line(int(points[i].x), int(points[i].y), int(points[i + 1].x), int(points[i + 1].y), kBlack);
  });
  for (const auto& [spot, colour] : black) EXPECT_EQ(shown.at(spot), kBlack);
  for (const auto& [spot, colour] : black) {
    const Spot twin{spot.first + 1, spot.second + 1};
    if (!black.count(twin)) {
      EXPECT_EQ(shown.at(twin), kWhite);
    }
  }
  // Open: the last point is not joined back to the first.
  EXPECT_FALSE(shown.count({11, 20}));
  EXPECT_FALSE(shown.count({12, 28}));  // the end pixel of the last segment
  // One batch per colour, however many segments.
  EXPECT_EQ(display.plotted.size(), shown.size());
}

TEST(ViewDrawTest, RectangleOfNegativeSizeExtendsUpAndLeft) {
  // From (50,40) the sides run to the opposite corner (30,30). Both lines reaching that corner
  // leave out their end pixel, so it stays unset.
  const auto up = Spots(Drawn([](CViewFeedback& f) { ViewDrawRect(f, 50, 40, -20, -10); }), kBlack);
  for (Spot s : {Spot{50, 40}, Spot{31, 30}, Spot{30, 31}, Spot{50, 31}, Spot{32, 40}}) EXPECT_TRUE(up.count(s));
  EXPECT_FALSE(up.count({30, 30}));  // where the lines end
  const auto down = Spots(Drawn([](CViewFeedback& f) { ViewDrawRect(f, 30, 30, 20, 10); }), kBlack);
  for (Spot s : {Spot{30, 30}, Spot{49, 30}, Spot{50, 39}, Spot{30, 39}, Spot{49, 40}}) EXPECT_TRUE(down.count(s));
  EXPECT_FALSE(down.count({50, 40}));
}

TEST(ViewDrawTest, EllipseStaysInsideItsBoxAndIsSymmetric) {
  // Covers odd, even and one-pixel-thick boxes; the right and bottom bounds passed to Ellipse are
  // exclusive.
  for (auto [w, h] : {std::pair{21, 11}, {20, 10}, {1, 9}, {9, 1}, {2, 2}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    const auto shown = Drawn([&](CViewFeedback& f) { f.Ellipse(40, 30, 40 + w, 30 + h, kBlack); });
    std::set<int> rows, columns;
    for (const auto& [spot, colour] : shown) {
      EXPECT_GE(spot.first, 40);
      EXPECT_LT(spot.first, 40 + w);
      EXPECT_GE(spot.second, 30);
      EXPECT_LT(spot.second, 30 + h);
      // With w = 21 the columns are 40 to 60, and column 40 mirrors to 80 + 21 - 1 - 40 = 60.
      EXPECT_TRUE(shown.count({2 * 40 + w - 1 - spot.first, spot.second}));  // mirrored left-right
      EXPECT_TRUE(shown.count({spot.first, 2 * 30 + h - 1 - spot.second}));  // and top-bottom
      rows.insert(spot.second);
      columns.insert(spot.first);
    }
    EXPECT_EQ(rows.size(), size_t(h));     // every row of the box is touched
    EXPECT_EQ(columns.size(), size_t(w));  // and every column
  }
  EXPECT_TRUE(Drawn([](CViewFeedback& f) { ViewDrawEllipse(f, 40, 30, 40, 60); }).empty());
}

TEST(ViewDrawTest, EllipseTwinFollowsTheBoxShape) {
  const auto wide = Drawn([](CViewFeedback& f) { ViewDrawEllipse(f, 20, 20, 80, 40); });
  EXPECT_EQ(wide.at({50, 20}), kBlack);  // top of the black ellipse
  EXPECT_EQ(wide.at({50, 40}), kWhite);  // bottom of the twin, one pixel lower
  // The box is 20 wide and 60 tall, so the twin moves right: black ends at column 39 and white
  // shows at column 40.
  const auto tall = Drawn([](CViewFeedback& f) { ViewDrawEllipse(f, 20, 20, 40, 80); });
  EXPECT_EQ(tall.at({20, 50}), kBlack);
  EXPECT_EQ(tall.at({40, 50}), kWhite);
}

TEST(ViewDrawTest, FarOffOutlinesPlotOnlyWhatTheWindowShows) {
  constexpr int kFar = 1000000;
  struct Case {
    const char* what;
    void (*draw)(CViewFeedback&);
    // Bounds on raw plots, repeats included. A line crossing the whole width costs one black and
    // one white pixel per column, 2 * 200 = 400.
    size_t atLeast, atMost;
  } cases[] = {
      {"line across", [](CViewFeedback& f) { ViewDrawLine(f, -kFar, 50, kFar, 52); }, 2 * kW, 2 * kW},
      {"steep line across", [](CViewFeedback& f) { ViewDrawLine(f, 100, -kFar, 101, kFar); }, 2 * kH, 2 * kH},
      {"line passing by", [](CViewFeedback& f) { ViewDrawLine(f, -kFar, -5, kFar, -3); }, 0, 0},
      // The right edge of a huge ellipse runs down column 99.
      {"ellipse edge", [](CViewFeedback& f) { ViewDrawEllipse(f, 100 - 2 * kFar, 75 - kFar, 100, 75 + kFar); },
       kH, 8 * kH},
      {"ellipse around the window", [](CViewFeedback& f) { ViewDrawEllipse(f, -kFar, -kFar, kFar, kFar); }, 0, 0},
      {"bezier far out", [](CViewFeedback& f) { ViewDrawBezier(f, -kFar, 75, -kFar / 3, 70, kFar / 3, 80, kFar, 75); }, 1,
       20 * kW},
      {"beyond int range", [](CViewFeedback& f) { ViewDrawLine(f, ViewPixel(-1e300), 10, ViewPixel(1e300), 10); },
       2 * kW, 2 * kW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingDisplay display;
    Drawn(c.draw, &display);
    EXPECT_TRUE(AllInside(display));
    EXPECT_GE(display.plotted.size(), c.atLeast);
    EXPECT_LE(display.plotted.size(), c.atMost);
  }
}

TEST(ViewDrawTest, BezierThreePointFormPullsSevenTenths) {
  const auto three = Drawn([](CViewFeedback& f) { ViewDrawBezier(f, 10, 100, 60, 10, 110, 100); });
  // The inner points are truncated: 0.7 × −90 is a hair above −63.
  const int pull1y = 100 + int((10 - 100) * 0.7), pull2x = 110 + int((60 - 110) * 0.7);
  // Worked through, pull1y is 100 - 62 = 38 and pull2x is 110 - 35 = 75. Both ends lie at y = 100,
  // so one pulled y serves both inner points, (45,38) and (75,38).
  const auto four =
      Drawn([&](CViewFeedback& f) { ViewDrawBezier(f, 10, 100, 10 + int(50 * 0.7), pull1y, pull2x, pull1y, 110, 100); });
  EXPECT_EQ(three, four);
  EXPECT_TRUE(three.count({10, 100}));
  EXPECT_FALSE(Drawn([](CViewFeedback& f) { ViewDrawPixel(f, 5, 5, TBpp32{}); }).size());
}

TEST(ViewDrawTest, NullWindowTakesNothing) {
  // The line lies inside the window, so clipping can't be what drops it. Nothing is asserted: the
  // test passes if drawing, the explicit flush and the destructor all get by without a display.
  CViewFeedback feedback(nullptr, kW, kH);
  ViewDrawLine(feedback, 0, 0, 50, 50);
  feedback.Flush();
}

}  // namespace
}  // namespace neet
