// The design dialog's rules: size steps, kind defaults, the style groups,
// the pressure exponent and curve, typed sizes and script path kinds.
#include "app/brushlayer/brush_design_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace brush_design;

// Checks that sizes stay within 1 to 2000 and that the step grows with the size. The results fit
// rounding down to a multiple of the band's step before stepping: 103 becomes 100, then 105 going
// up or 95 going down, so up and down are not exact inverses.
TEST(BrushDesignRulesTest, SizeArrowsStepByTheSizeBand) {
  struct Case {
    double from;
    int direction;
    double to;
  };
  // The outer cases pin the clamp: 0.2 going down gives 1, and 1e300 going down gives 2000, a size
  // far too large to pass through an integer type first.
  const Case cases[] = {{9.5, 1, 10},   {10, 1, 11},     {31, 1, 32},      {32, -1, 30},   {103, 1, 105},
                        {103, -1, 95},  {1995, 1, 2000}, {2000, 1, 2000},  {1, -1, 1},     {0.2, -1, 1},
                        {250, -1, 240}, {5000, 1, 2000}, {1e300, -1, 2000}};
  for (const Case& c : cases) EXPECT_EQ(StepSize(c.from, c.direction), c.to) << c.from << " by " << c.direction;
}

TEST(BrushDesignRulesTest, KindDefaults) {
  struct Case {
    neet::TBrushType type;
    double size;
    int minimum;
    bool opacityByPressure;
  };
  // Opacity by pressure can't be derived from the minimum width: brushFinger has 0 with true,
  // brushBitmap has 50 with false.
  const Case cases[] = {
      {neet::brushPen, 10, 0, false},        {neet::brushErase, 10, 0, false},   {neet::brushWC, 50, 70, true},
      {neet::brushAir, 50, 70, true},        {neet::brushEdge, 50, 0, false},    {neet::brushBlur, 50, 50, false},
      {neet::brushFinger, 50, 0, true},      {neet::brushBitmap, 50, 50, false}, {neet::brushBitmapWC, 50, 50, true},
      {neet::brushScatter, 50, 50, true},    {neet::brushScatterWC, 50, 50, true},
      {neet::brushPattern, 50, 50, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultSize(c.type), c.size) << c.type;
    EXPECT_EQ(DefaultMinimumWidth(c.type), c.minimum) << c.type;
    EXPECT_EQ(DefaultOpacityByPressure(c.type), c.opacityByPressure) << c.type;
  }
}

// GroupOf, TypeIndex and ApplyType must agree with the order of TypeRows, since a row number is
// what ApplyType takes. TypeIndex counts within the brush's own group, not across all groups.
TEST(BrushDesignRulesTest, StyleListsKeepTheBrushInItsGroup) {
  EXPECT_EQ(TypeRows(TypeGroup::basic).size(), 7u);
  EXPECT_EQ(TypeRows(TypeGroup::script).size(), 1u);
  EXPECT_EQ(TypeRows(TypeGroup::bitmap).size(), 5u);
  // Every listed kind finds its own row, and applying that row gives it.
  for (TypeGroup g : {TypeGroup::basic, TypeGroup::script, TypeGroup::bitmap}) {
    const auto& rows = TypeRows(g);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(GroupOf(rows[i].type), g);
      EXPECT_EQ(TypeIndex(rows[i].type), int(i));
      neet::CBrushInfo brush;
      ASSERT_TRUE(ApplyType(brush, g, int(i)));
      EXPECT_EQ(brush.type, rows[i].type);
    }
  }
  EXPECT_EQ(TypeIndex(neet::brushFinger), 6) << "smudge is listed last of the basic kinds";
  EXPECT_EQ(TypeIndex(neet::brushBitmapWC), 1);
  EXPECT_EQ(GroupOf(neet::brushDot), TypeGroup::basic);
  EXPECT_EQ(TypeIndex(neet::brushDot), 0);
  neet::CBrushInfo brush;
  // The script group has one row, so 1 is the first index past its end. Both refused calls must
  // leave the brush as it was, the default pen.
  EXPECT_FALSE(ApplyType(brush, TypeGroup::script, 1));
  EXPECT_FALSE(ApplyType(brush, TypeGroup::basic, -1));
  EXPECT_EQ(brush.type, neet::brushPen);
}

// The left half of the box runs linearly up to 1 and the right half from 1 to 4: in a width of 80,
// x = 20 gives 20/40 = 0.5 and x = 60 gives 1 + 3 * 20/40 = 2.5. The floor of 0.01 keeps the
// exponent above zero.
TEST(BrushDesignRulesTest, ExponentFromThePressInTheBox) {
  EXPECT_EQ(ExponentFromX(0, 80), 0.01);
  EXPECT_EQ(ExponentFromX(20, 80), 0.5);
  EXPECT_EQ(ExponentFromX(40, 80), 1.0);
  EXPECT_EQ(ExponentFromX(60, 80), 2.5);
  EXPECT_LT(ExponentFromX(79, 80), 4.0);
  EXPECT_EQ(ExponentFromX(0, 0), 0.01) << "no division by zero";
}

// A box of 80 is cut into 20 segments, 4 wide. Since y grows downward, the line starts at (0, 80)
// and ends at (80, 0).
TEST(BrushDesignRulesTest, CurveIsTheDiagonalAtExponentOne) {
  neet::CBrushInfo brush;
  brush.control = 1.0;
  const auto segments = CurveSegments(brush, 80);
  ASSERT_EQ(segments.size(), 20u);
  for (size_t i = 0; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i].x0, int(4 * i));
    EXPECT_EQ(segments[i].y0, 80 - int(4 * i));
    EXPECT_EQ(segments[i].x1, int(4 * i + 4));
    EXPECT_EQ(segments[i].y1, 76 - int(4 * i));
  }
  brush.control = 2.5;  // bends down: below the diagonal in the middle
  // Segment 9 ends at x = 40, where the diagonal has y = 40, so a larger y means a lower curve.
  EXPECT_GT(CurveSegments(brush, 80)[9].y1, 40);
  EXPECT_TRUE(CurveSegments(brush, 0).empty());
}

TEST(BrushDesignRulesTest, TypedSizesAreFiniteNumbersClamped) {
  struct Case {
    const wchar_t* text;
    bool ok;
    double size;
  };
  const Case cases[] = {{L"12", true, 12},   {L" 12.5 ", true, 12.5}, {L"0.5", true, 1},    {L"5000", true, 2000},
                        {L"abc", false, 7},  {L"", false, 7},         {L"nan", false, 7},   {L"inf", false, 7},
                        {L"-inf", false, 7}, {L"1e999", false, 7},    {L"12px", false, 7},  {L"0x10", false, 7}};
  for (const Case& c : cases) {
    // The 7 is a marker: a refused text must leave the caller's size alone. Note that 0x10 is
    // refused although the C library's number parsing would read it as 16.
    double size = 7;
    EXPECT_EQ(ParseSize(c.text, size), c.ok) << c.text;
    EXPECT_EQ(size, c.size) << c.text;
  }
  EXPECT_EQ(SizeText(8.5), L"8.5");
  EXPECT_EQ(SizeText(50), L"50");
}

// Both separators count on every platform, so a path written with backslashes is recognised as one
// elsewhere too.
TEST(BrushDesignRulesTest, ScriptPathsWithAFolderInEitherSeparator) {
  EXPECT_TRUE(HasFolderPart(L"/home/u/x.bs"));
  EXPECT_TRUE(HasFolderPart(L"C:\\scripts\\x.bs"));
  EXPECT_TRUE(HasFolderPart(L"../x.bs"));
  EXPECT_FALSE(HasFolderPart(L"marker.bs"));
  EXPECT_FALSE(HasFolderPart(L""));
}

}  // namespace
