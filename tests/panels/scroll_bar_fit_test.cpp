#include "engine/panels/scroll_bar_fit.h"

#include <gtest/gtest.h>

#include "tests/support/fake_scroll_bar.h"

namespace neet {
namespace {

TEST(ScrollBarFit, RowsAndPixelsFitTheBar) {
  struct Case {
    const char* what;
    bool rowsForm;
    int a, b, c;  // rows, rowHeight, visible / visible, total
    bool enabled;
    int max, small, large, page;
  } cases[] = {
      {"rows fill the panel exactly", true, 10, 15, 150, false, 100, 1, 10, 0},
      {"10 rows of 20 in 150", true, 10, 20, 150, true, 200, 6, 20, 151},
      {"no rows", true, 0, 20, 150, false, 100, 1, 10, 0},
      {"picture taller than the panel", false, 150, 400, 0, true, 400, 16, 32, 150},
      {"picture as tall as the panel", false, 150, 150, 0, false, 100, 1, 10, 0},
  };
  for (const Case& c : cases) {
    FakeScrollBar bar;
    bar.SetPosition(30);
    if (c.rowsForm) {
      FitScrollBar(&bar, c.a, c.b, c.c);
    } else {
      FitScrollBar(&bar, c.a, c.b);
    }
    EXPECT_EQ(bar.Enabled(), c.enabled) << c.what;
    EXPECT_EQ(bar.Max(), c.max) << c.what;
    EXPECT_EQ(bar.SmallStep(), c.small) << c.what;
    EXPECT_EQ(bar.LargeStep(), c.large) << c.what;
    EXPECT_EQ(bar.Page(), c.page) << c.what;
    if (!c.enabled) {
      EXPECT_EQ(bar.Position(), 0) << c.what;
    }
  }
  // A disabled bar is enabled again once the rows overflow.
  FakeScrollBar bar;
  FitScrollBar(&bar, 1, 20, 150);
  FitScrollBar(&bar, 30, 20, 150);
  EXPECT_TRUE(bar.Enabled());
  FitScrollBar(nullptr, 30, 20, 150);
  FitScrollBar(nullptr, 150, 400);
  EXPECT_EQ(ScrollBarNPage(nullptr), 0);
  EXPECT_EQ(ScrollBarNPage(&bar), 151);
}

TEST(ScrollBarFit, PositionsStayAtMostMaximumMinusPage) {
  FakeScrollBar bar;
  FitScrollBar(&bar, 40, 20, 150);  // max 800, page 151
  bar.SetPosition(600);
  FitScrollBar(&bar, 40, 20, 300);  // the panel grows: page 301, limit 499
  ForceScrollBar(&bar);
  EXPECT_EQ(bar.Position(), 499);
  ForceSetScrollBar(&bar, 10000);
  EXPECT_EQ(bar.Position(), 499);
  ForceSetScrollBar(&bar, 120);
  EXPECT_EQ(bar.Position(), 120);

  // A disabled bar is left alone by both.
  bar.SetPosition(600);
  bar.SetEnabled(false);
  const int sets = bar.positionSets;
  ForceScrollBar(&bar);
  ForceSetScrollBar(&bar, 5);
  EXPECT_EQ(bar.positionSets, sets);
  ForceScrollBar(nullptr);
  ForceSetScrollBar(nullptr, 3);
}

// A row scrolled into view moves the bar no further than it must.
TEST(ScrollBarFit, ARowIsScrolledJustIntoView) {
  const struct {
    int position, top;
    int expected;
  } cases[] = {
      {200, 220, 200},  // shown: the bar stays
      {200, 180, 180},  // above: its top at the top
      {200, 360, 230},  // below: its bottom at the bottom
      {200, 780, 649},  // the last row: no further than the last position
  };
  for (const auto& c : cases) {
    FakeScrollBar bar;
    FitScrollBar(&bar, 40, 20, 150);  // max 800, page 151
    bar.SetPosition(c.position);
    const int sets = bar.positionSets;
    ScrollIntoView(&bar, c.top, 20, 150);
    EXPECT_EQ(bar.Position(), c.expected) << c.top;
    if (c.expected == c.position) {
      EXPECT_EQ(bar.positionSets, sets) << c.top;
    }
  }
  FakeScrollBar off;
  off.SetEnabled(false);
  ScrollIntoView(&off, 500, 20, 150);
  EXPECT_EQ(off.Position(), 0);
  ScrollIntoView(nullptr, 500, 20, 150);
}

}  // namespace
}  // namespace neet
