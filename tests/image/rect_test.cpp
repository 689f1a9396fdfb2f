/*
 * Pins down the integer rectangle NRECT, its floating-point relative FRECT and the free helpers
 * for aligning, fitting, rotating and subtracting rectangles. Much of it concerns edges: integer
 * rectangles are half-open, so x + w is the first column outside, and a null rectangle is distinct
 * from one that merely has no area. Subtraction is checked both cell by cell and against fixed
 * pieces, because callers depend on its code as well as on the list it fills.
 */
#include "engine/image/rect.h"

#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace neet {
namespace {

void ExpectRect(const NRECT& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.w, w);
  EXPECT_EQ(r.h, h);
}

TEST(RectTest, GetAnd) {
  NRECT r;
  // The first rectangle ends at column 10 where the second begins, so they share no cell and the
  // result is null.
  r.GetAnd(NRECT(0, 0, 10, 10), NRECT(10, 0, 5, 5));
  EXPECT_TRUE(r.IsNull());
  r.GetAnd(NRECT(0, 0, 10, 10), NRECT(5, 5, 10, 10));
  ExpectRect(r, 5, 5, 5, 5);
  r.GetAnd(NRECT(0, 0, 10, 10), NRECT(2, 2, 3, 3));
  ExpectRect(r, 2, 2, 3, 3);
  r.GetAnd(NRECT(2, 2, 3, 3), NRECT(0, 0, 10, 10));
  ExpectRect(r, 2, 2, 3, 3);
}

TEST(RectTest, ClipKeepsPositionOfEmptyResult) {
  // Columns -10 to 20 and rows 50 to 130 are cut to 0 to 20 and 50 to 100. The second rectangle
  // starts beyond column 100: its width drops to 0 but x stays 120, so IsNull does not detect such
  // an empty result.
  NRECT r(-10, 50, 30, 80);
  r.Clip(100, 100);
  ExpectRect(r, 0, 50, 20, 50);
  r.Set(120, 0, 10, 10);
  r.Clip(100, 100);
  ExpectRect(r, 120, 0, 0, 10);
  EXPECT_FALSE(r.IsNull());
}

TEST(RectTest, AlignExtendDivAdd) {
  // Both edges move outwards to multiples of 128: columns 130 to 140 become 128 to 256, and rows
  // -5 to 5 become -128 to 128, hence the height of 256.
  NRECT r(130, -5, 10, 10);
  r.Align(128);
  ExpectRect(r, 128, -128, 128, 256);
  r.SetNull();
  r.Align(128);
  EXPECT_TRUE(r.IsNull());

  r.Extend(2, 3);
  EXPECT_TRUE(r.IsNull());
  // Zero size at (1, 1) is not null, so it grows by 2 on the left and right and by 3 above and
  // below, whereas the null rectangle stayed null.
  r.Set(1, 1, 0, 0);
  r.Extend(2, 3);
  ExpectRect(r, -1, -2, 4, 6);

  // Here -1 goes to 0 and 255 to 1, so division rounds towards zero, unlike Align, which moves a
  // negative position down.
  r.Set(-1, 0, 255, 128);
  r.Div(128);
  ExpectRect(r, 0, 0, 1, 1);

  r.Set(5, 5, 2, 2);
  r.Add(NRECT());
  ExpectRect(r, 5, 5, 2, 2);
  // An added point counts as a whole cell: columns 5 to 7 make a width of 3. Adding a null
  // rectangle changes nothing.
  r.Add(7, 7);
  ExpectRect(r, 5, 5, 3, 3);
  r.Add(NRECT(0, 6, 1, 10));
  ExpectRect(r, 0, 5, 8, 11);
}

// Points at the ends of the int range (coordinates saturated from a file)
// give a box without overflowing: the box keeps its left edge and the widest
// size the range holds.
TEST(RectTest, AddAtTheEndsOfTheRange) {
  NRECT r;
  r.Add(INT_MAX, INT_MAX);
  ExpectRect(r, INT_MAX, INT_MAX, 1, 1);
  // Columns INT_MAX - 5 to INT_MAX are 6 cells. Rows 0 to INT_MAX would be one more than an int
  // can hold, so the height stops at INT_MAX.
  r.Add(INT_MAX - 5, 0);
  ExpectRect(r, INT_MAX - 5, 0, 6, INT_MAX);
  r.Set(INT_MIN, 0, 1, 1);
  r.Add(INT_MAX, 0);
  ExpectRect(r, INT_MIN, 0, INT_MAX, 1);
}

TEST(RectTest, InsideOutsideHitTest) {
  const NRECT r(0, 0, 10, 10);
  EXPECT_TRUE(r.Inside(9, 9));
  EXPECT_FALSE(r.Inside(10, 0));
  EXPECT_TRUE(r.Inside(NRECT(0, 0, 10, 10)));
  EXPECT_FALSE(r.Inside(NRECT(1, 0, 10, 10)));
  EXPECT_TRUE(r.Outside(NRECT(20, 20, 5, 5)));
  // The rows are far apart, yet Outside is false: having no cell in common is not enough for it.
  EXPECT_FALSE(r.Outside(NRECT(5, 20, 5, 5)));  // shares columns
  // HitTest takes the size of an area starting at (0, 0). Six cells from -5 reach cell 0; five
  // stop just short of it.
  EXPECT_TRUE(NRECT(-5, -5, 6, 6).HitTest(10, 10));
  EXPECT_FALSE(NRECT(-5, -5, 5, 5).HitTest(10, 10));
}

TEST(RectTest, AlignHelpers) {
  // Plain integer division would take -1 to 0; positions must round down, while sizes round up.
  EXPECT_EQ(RectPosAlign(-1, 8), -8);
  EXPECT_EQ(RectPosAlign(-8, 8), -8);
  EXPECT_EQ(RectPosAlign(-9, 8), -16);
  EXPECT_EQ(RectPosAlign(9, 8), 8);
  EXPECT_EQ(RectSizeAlign(9, 8), 16);
  EXPECT_EQ(RectSizeAlign(16, 8), 16);
}

TEST(RectTest, FitAndRotatedBounds) {
  NRECT out;
  // A 50 x 100 shape already matches 200 x 100 in height, so it is not scaled, and it stays at 0,
  // 0 despite 150 spare columns.
  FitRect(200, 100, 50, 100, out);
  ExpectRect(out, 0, 0, 50, 100);
  FitRect(100, 200, 100, 50, out);
  ExpectRect(out, 0, 0, 100, 50);
  FitRect(0, 5, 0, 5, out);  // empty content in an empty box: no division by zero
  ExpectRect(out, 0, 0, 0, 5);

  double w, h;
  MinRotRect(NRECT(3, 4, 10, 20), 0, w, h);
  EXPECT_DOUBLE_EQ(w, 10);
  EXPECT_DOUBLE_EQ(h, 20);
  // A quarter turn in radians swaps the sides. The tolerance is needed because the cosine of M_PI
  // / 2 is not exactly zero in a double.
  MinRotRect(NRECT(0, 0, 10, 20), M_PI / 2, w, h);
  EXPECT_NEAR(w, 20, 1e-9);
  EXPECT_NEAR(h, 10, 1e-9);
}

TEST(RectTest, FrectAdd) {
  FRECT f;
  EXPECT_TRUE(f.IsNull());
  // FRECT measures distance between points rather than cells, so one point has width 0 without
  // being null. Adding (1, 10) gives 3 - 1 = 2 and 10 - 4 = 6.
  f.Add(3, 4);
  EXPECT_FALSE(f.IsNull());
  EXPECT_EQ(f.x, 3);
  EXPECT_EQ(f.w, 0);
  f.Add(1, 10);
  EXPECT_EQ(f.x, 1);
  EXPECT_EQ(f.w, 2);
  EXPECT_EQ(f.h, 6);
}

// Pieces of a − b must cover exactly the cells of a outside b (or, for the
// codes that hand back a itself, all of a).
int CoveredCount(const std::vector<NRECT>& pieces, int px, int py) {
  // Counting instead of stopping at the first hit also exposes overlapping pieces, which would
  // give 2.
  int n = 0;
  for (const NRECT& p : pieces)
    if (p.w >= 1 && p.h >= 1 && p.Inside(px, py)) ++n;
  return n;
}

TEST(RectTest, DifRectCoversTheDifference) {
  const NRECT a(0, 0, 10, 10);
  struct Case {
    NRECT b;
    int code;
  };
  const Case cases[] = {
      {NRECT(3, 3, 20, 20), 5},    // corner
      {NRECT(-2, 3, 14, 4), 6},    // band across: both strips
      {NRECT(3, -2, 4, 14), 6},    // vertical band across
      {NRECT(-2, 3, 14, 20), 6},   // crosses the bottom
      {NRECT(2, -2, 4, 5), 4},     // crosses the top edge only
      {NRECT(-3, 2, 6, 5), 4},     // crosses the left edge only
      {NRECT(10, 3, 5, 4), 2},     // touches the right edge: apart
      {NRECT(30, 30, 2, 2), 2},
  };
  for (const Case& c : cases) {
    std::vector<NRECT> pieces;
    // Starts at a value no case expects, so a code that was never set fails the comparison.
    int code = -1;
    EXPECT_TRUE(DifRect(a, c.b, pieces, code));
    EXPECT_EQ(code, c.code) << c.b.x << "," << c.b.y;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        EXPECT_EQ(CoveredCount(pieces, x, y), c.b.Inside(x, y) ? 0 : 1)
            << "b " << c.b.x << "," << c.b.y << " pixel " << x << "," << y;
  }
}

TEST(RectTest, DifRectFixedAnswers) {
  const NRECT a(0, 0, 10, 10);
  std::vector<NRECT> pieces;
  int code = -1;
  ASSERT_TRUE(DifRect(a, NRECT(3, 3, 20, 20), pieces, code));
  ASSERT_EQ(pieces.size(), 2u);
  // The top strip takes the full width and the second piece just the rows beside b: 30 + 21 = 51
  // cells, which is 100 less the 49 that b covers.
  ExpectRect(pieces[0], 0, 0, 10, 3);
  ExpectRect(pieces[1], 0, 3, 3, 7);

  pieces.clear();
  ASSERT_TRUE(DifRect(a, NRECT(-2, 3, 14, 4), pieces, code));
  ASSERT_EQ(pieces.size(), 2u);
  ExpectRect(pieces[0], 0, 0, 10, 3);
  ExpectRect(pieces[1], 0, 7, 10, 3);

  pieces.clear();
  // b covers a completely, yet a itself comes back with code 7, so the pieces alone do not tell a
  // caller that nothing is left.
  EXPECT_TRUE(DifRect(a, NRECT(-3, -3, 20, 20), pieces, code));
  EXPECT_EQ(code, 7);
  ASSERT_EQ(pieces.size(), 1u);
  ExpectRect(pieces[0], 0, 0, 10, 10);

  pieces.clear();
  // Equal rectangles give false, code 1 and no pieces.
  EXPECT_FALSE(DifRect(a, a, pieces, code));
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(pieces.empty());

  // A null b gives code 0, and a b lying strictly inside a gives code 3. The list is not examined
  // for these two.
  EXPECT_TRUE(DifRect(a, NRECT(), pieces, code));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(DifRect(a, NRECT(2, 2, 3, 3), pieces, code));
  EXPECT_EQ(code, 3);
}

}  // namespace
}  // namespace neet
