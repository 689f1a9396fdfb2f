/*
 * Checks how the scroll offset of a view and a pair of scroll bars follow each other.
 * ResizeScrollBar sets up the bars from the view, CorrectScrollBar carries the offset to the bars,
 * and EffectScrollBar carries the bar positions back to the offset. Tests that move the bars
 * therefore call ResizeScrollBar first.
 */
#include "engine/view/view_scroll_bars.h"

#include <gtest/gtest.h>

#include "tests/support/fake_scroll_bar.h"
#include "tests/view/fake_view_owner.h"

namespace neet {
namespace {

struct ScrollBarsTest : ::testing::Test {
  ScrollBarsTest() {
    owner.clientW = 1000;
    owner.clientH = 800;
    owner.docW = 2000;
    owner.docH = 1500;
    // The document now measures 1000 by 750 client pixels, the numbers the ranges below are built
    // from.
    info.zoom = 0.5;
  }
  FakeViewOwner owner;
  CMangaViewInfo info{owner};
  FakeScrollBar hbar, vbar;
};

TEST_F(ScrollBarsTest, ResizeSetsRangePagePositionAndShowsTheBars) {
  ResizeScrollBar(info, &hbar, &vbar);
  EXPECT_EQ(hbar.Min(), 0);
  // Two client widths plus the scaled document: 2 * 1000 + 1000.
  EXPECT_EQ(hbar.Max(), 3000);
  EXPECT_EQ(hbar.Page(), 1000);
  EXPECT_EQ(hbar.Position(), 1000);  // centred: the middle of 0 .. 2001
  EXPECT_EQ(hbar.SmallStep(), 16);
  EXPECT_EQ(hbar.LargeStep(), 32);
  EXPECT_EQ(vbar.Max(), 2 * 800 + 750);
  EXPECT_EQ(vbar.Page(), 800);
  EXPECT_EQ(vbar.Position(), 800 + 375 - 400);
  EXPECT_TRUE(hbar.Visible());
  EXPECT_TRUE(vbar.Visible());
}

TEST_F(ScrollBarsTest, NothingHappensWithoutBothBars) {
  info.SetView(12, 34);
  ResizeScrollBar(info, &hbar, nullptr);
  CorrectScrollBar(info, nullptr, &vbar);
  EffectScrollBar(info, &hbar, nullptr);
  EXPECT_EQ(hbar.Max(), 100);
  EXPECT_FALSE(hbar.Visible());
  EXPECT_EQ(vbar.positionSets, 0);
  EXPECT_EQ(info.viewX, 12);
  EXPECT_EQ(info.viewY, 34);
}

TEST_F(ScrollBarsTest, CorrectThenEffectKeepsAWholeScrollOffset) {
  ResizeScrollBar(info, &hbar, &vbar);
  // A position is the centred one minus the offset: 1000 - (-1001) = 2001 is the last one across,
  // and 775 - 410 = 365 lies inside the range down.
  const struct {
    double x, y;
  } offsets[] = {{0, 0}, {-1000, 375}, {999, -1}, {-1001, -774}, {37, 410}};
  for (const auto& o : offsets) {
    info.SetView(o.x, o.y);
    CorrectScrollBar(info, &hbar, &vbar);
    // Overwrites the offset, so the values compared below can only have come from the bars.
    info.SetView(0.25, 0.25);
    EffectScrollBar(info, &hbar, &vbar);
    EXPECT_EQ(info.viewX, o.x);
    EXPECT_EQ(info.viewY, o.y);
  }
}

TEST_F(ScrollBarsTest, BarEndsScrollTheDocumentEdgeToTheFarSide) {
  ResizeScrollBar(info, &hbar, &vbar);
  // The last position: the document's right edge at the client's left edge.
  hbar.SetPosition(3000);
  // The bar stops at maximum - page + 1 = 3000 - 1000 + 1. That makes the offset -1001, and the
  // right edge lands at 500 + 500 - 1001 = -1.
  ASSERT_EQ(hbar.Position(), 2001);
  EffectScrollBar(info, &hbar, &vbar);
  double cx, cy;
  info.ImageToClient(owner.docW, 0, cx, cy);
  EXPECT_EQ(cx, -1);
  // The first position: its left edge at the client's right edge.
  hbar.SetPosition(0);
  EffectScrollBar(info, &hbar, &vbar);
  info.ImageToClient(0, 0, cx, cy);
  EXPECT_EQ(cx, 1000);
}

TEST_F(ScrollBarsTest, CorrectMovesOnlyABarThatIsOff) {
  ResizeScrollBar(info, &hbar, &vbar);
  const int hSets = hbar.positionSets, vSets = vbar.positionSets;
  info.AddView(-10, 0);
  CorrectScrollBar(info, &hbar, &vbar);
  EXPECT_EQ(hbar.Position(), 1010);
  EXPECT_EQ(hbar.positionSets, hSets + 1);
  // The vertical bar already stands right, so its position is not even set again to the same
  // value.
  EXPECT_EQ(vbar.positionSets, vSets);
}

}  // namespace
}  // namespace neet
