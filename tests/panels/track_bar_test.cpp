// The owner-drawn sliders: ordering with the gap and the limits, arrow
// picking, the piecewise-linear size scale, the step slider's cells, what
// they draw, and sliders too narrow for their scale.
#include "engine/panels/track_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace neet {
namespace {

// The value reads as 0xAARRGGBB, so the expectations below compare alpha together with the colour.
uint32_t At(const CImage32& image, int x, int y) { return image.PixelGet(x, y).Value(); }

// A 256-pixel slider over 0..255 with arrows at the values.
CMultiTrackBar Arrows(std::initializer_list<double> at) {
  CMultiTrackBar bar;
  // 256 pixels for the 256 whole values 0 to 255 put value v on column v, which lets the tests use
  // one number as both value and mouse x.
  bar.InitPos(0, 0, 256, 12);
  bar.InitRange(0, 255, 255);
  for (double v : at) bar.AddPos(v);
  return bar;
}

TEST(MultiTrackBar, MiddleArrowStopsOneShortOfItsNeighbours) {
  // The smallest gap between ordered arrows is 1: dragged far left the middle arrow stops at 0 + 1
  // = 1, far right at 255 - 1 = 254.
  CMultiTrackBar bar = Arrows({0, 128, 255});
  bar.OnMouseDown(128, 5);
  ASSERT_TRUE(bar.dragging);
  EXPECT_EQ(bar.dragIndex, 1);
  bar.OnMouseMove(-500, 5);  // drags continue outside the rectangle
  EXPECT_EQ(bar.Pos(1), 1.0);
  bar.OnMouseMove(900, 40);
  EXPECT_EQ(bar.Pos(1), 254.0);
  bar.OnMouseUp(900, 40);
  bar.OnMouseMove(10, 5);
  EXPECT_EQ(bar.Pos(1), 254.0) << "no drag after the release";

  // Without ordering the gap no longer applies, so arrow 1 may take the 0 that arrow 0 already
  // holds.
  bar.ordered = false;
  bar.SetPos(1, 0);
  EXPECT_EQ(bar.Pos(1), 0.0) << "unordered arrows stack";
}

TEST(MultiTrackBar, SetPosKeepsTheGapButTheLimitsWin) {
  CMultiTrackBar bar = Arrows({10, 20});
  // 50 would pass the arrow at 20, so the value is cut to 20 - 1 = 19.
  bar.SetPos(0, 50);
  EXPECT_EQ(bar.Pos(0), 19.0);

  CMultiTrackBar low = Arrows({10, 20});
  // The gap alone would allow at most 19, but 19.5 is now the lowest legal value, which leaves the
  // arrows only half a unit apart.
  low.SetMinOp(19.5);
  low.SetPos(0, 50);
  EXPECT_EQ(low.Pos(0), 19.5) << "the lower limit wins over the gap";

  // 300 is cut to the range's 255 and lands beyond the neighbour at 20, which SetPos would have
  // refused.
  bar.SetPosForce(0, 300);
  EXPECT_EQ(bar.Pos(0), 255.0) << "force keeps the limits only";
  // Index 7 names no arrow: the write is dropped and reading it back gives 0.
  bar.SetPos(7, 1);
  EXPECT_EQ(bar.Pos(7), 0.0);

  // AddPos takes the values unsorted. SetMiddle ignores the 250 and uses the neighbours: (0 + 100)
  // / 2 = 50.
  CMultiTrackBar three = Arrows({0, 250, 100});
  three.SetMiddle(1);
  EXPECT_EQ(three.Pos(1), 50.0);
}

TEST(MultiTrackBar, EqualArrowsGiveTheLowerIndex) {
  CMultiTrackBar bar = Arrows({100, 100, 200});
  // Both arrows at 100 are 1 away from 101, so the tie goes to index 0; 180 is 20 from 200 but 80
  // from 100. With no arrows the result is -1.
  EXPECT_EQ(bar.NearestIndex(101), 0);
  EXPECT_EQ(bar.NearestIndex(180), 2);
  bar.OnMouseDown(100, 3);
  EXPECT_EQ(bar.dragIndex, 0);
  EXPECT_EQ(Arrows({}).NearestIndex(5), -1);
}

TEST(MultiTrackBar, OneArrowDrawsTheGradientUpToABlueColumn) {
  CMultiTrackBar bar;
  bar.InitPos(0, 0, 120, 15);
  bar.InitRange(0, 1, 1);
  bar.AddPos(0.5);
  bar.UpdateView();
  EXPECT_EQ(At(bar.view, 60, 7), 0xff3399ffu);
  // Shifting by 16 and masking leaves the red byte. It is 0x33 in the blue value column, so more
  // than 0xc0 means a much paler blue.
  EXPECT_GT(At(bar.view, 1, 7) >> 16 & 0xff, 0xc0u) << "pale at the left end";
  EXPECT_EQ(At(bar.view, 61, 7), 0xffffffffu) << "track white beyond the value";
  EXPECT_EQ(At(bar.view, 30, 0), 0xff606060u) << "frame";

  CImage32 panel(200, 40);
  panel.Fill(Bpp32(0xff808080));
  // Only the target moves, the drawn view stays as it is: its pixel (60, 7) lands on the panel at
  // (50 + 60, 10 + 7) = (110, 17), and column 49 lies just outside the copy.
  bar.rect.x = 50;
  bar.rect.y = 10;
  bar.Blt(&panel);
  EXPECT_EQ(At(panel, 110, 17), 0xff3399ffu);
  EXPECT_EQ(At(panel, 49, 17), 0xff808080u);
}

TEST(MultiTrackBar, ArrowPicturesKeepTheirBlueGroundTransparent) {
  CMultiTrackBar bar;
  bar.InitPos(0, 0, 101, 20);
  bar.InitRange(0, 100, 100);
  bar.AddPos(50);
  CImage32 arrow(9, 9);
  arrow.Fill(Bpp32(0xff0000ff));
  // The green square covers pixels 3 to 5 both ways, so the centre pixel (4, 4) is green while the
  // corner (0, 0) keeps the key blue.
  arrow.Fill(3, 3, 3, 3, Bpp32(0xff00ff00));
  bar.AddArrow(&arrow, 4);
  EXPECT_EQ(bar.ArrowNum(), 1);
  bar.UpdateView();
  // Picture at x = 50 − 9 / 2 = 46, y = 4.
  EXPECT_EQ(At(bar.view, 46 + 4, 4 + 4), 0xff00ff00u);
  EXPECT_EQ(At(bar.view, 46, 4), 0xffffffffu) << "key blue skipped";
  EXPECT_EQ(At(bar.view, 30, 10), 0xffffffffu) << "no gradient under a picture";
}

TEST(MultiTrackBar, SeveralArrowsDrawBlackTriangles) {
  CMultiTrackBar bar = Arrows({50, 200});
  bar.UpdateView();
  EXPECT_EQ(At(bar.view, 50, 6), 0xff000000u);
  EXPECT_EQ(At(bar.view, 200, 6), 0xff000000u);
  // Column 120 lies between the arrows; the gradient belongs to the slider with a single arrow.
  EXPECT_EQ(At(bar.view, 120, 6), 0xffffffffu);
}

TEST(MultiTrackBar, DisabledIsPlainGreyAndIgnoresPresses) {
  CMultiTrackBar bar = Arrows({50, 200});
  bar.enabled = false;
  bar.OnMouseDown(50, 5);
  EXPECT_FALSE(bar.dragging);
  bar.UpdateView();
  // Both ends and an arrow's column, on the top row where an enabled slider has its frame: neither
  // frame nor triangle is drawn.
  for (int x : {0, 50, 255}) EXPECT_EQ(At(bar.view, x, 0), 0xffc0c0c0u);
}

TEST(MultiTrackBar, ZeroWidthChangesNothing) {
  CMultiTrackBar bar = Arrows({40});
  // The arrow keeps its value while the width drops to 0, so a pixel no longer stands for any
  // amount of value and the press and move must leave 40 alone.
  bar.InitPos(0, 0, 0, 10);
  bar.OnMouseDown(0, 5);
  bar.OnMouseMove(30, 5);
  EXPECT_EQ(bar.Pos(0), 40.0);
  // x starts finite, so the check passes whether it is left alone or written; only a division by
  // the missing width would show, as infinity or NaN.
  double x = -1;
  bar.ValueToView(40, &x);
  EXPECT_TRUE(std::isfinite(x));
  bar.UpdateView();  // draws without a finite scale
}

TEST(SliderMapper, PiecewiseScale) {
  CSliderMapper m;
  EXPECT_EQ(m.GetValuePos(7.5, 120), 7.5) << "no points: identity";
  // Each point pairs a fraction of the width with a value, with straight lines between. At width
  // 120, pixel 30 is fraction 0.25, halfway from 1 to 100, so 50.5; value 550 is halfway from 100
  // to 1000, so fraction 0.75 or pixel 90. Input outside the points stops at the first or last
  // one.
  m.AddPosValue(0, 1);
  m.AddPosValue(0.5, 100);
  m.AddPosValue(1, 1000);
  EXPECT_DOUBLE_EQ(m.GetPosValue(60, 120), 100.0);
  EXPECT_DOUBLE_EQ(m.GetPosValue(30, 120), 50.5);
  EXPECT_DOUBLE_EQ(m.GetValuePos(2000, 120), 120.0);
  EXPECT_DOUBLE_EQ(m.GetValuePos(0, 120), 0.0);
  EXPECT_DOUBLE_EQ(m.GetValuePos(550, 120), 90.0);
  EXPECT_DOUBLE_EQ(m.GetPosValue(500, 120), 1000.0);
  EXPECT_EQ(m.GetPosValue(10, 0), 1.0) << "no width: the first value";
}

TEST(SingleTrackBar, DragsPastTheEndAndKeepsItsMinimum) {
  CSingleTrackBar bar;
  bar.InitPos(83, 4, 120, 15);
  // The points at 1.5 and 2.0 lie beyond the slider's right end, so 500 and 2000 can be reached
  // only by dragging out of it.
  for (auto [p, v] : {std::pair{0.0, 0.0}, {0.5, 25.0}, {0.75, 50.0}, {1.0, 100.0}, {1.5, 500.0}, {2.0, 2000.0}})
    bar.AddPosValue(p, v);
  bar.SetValue(10);
  EXPECT_EQ(bar.GetValue(), 999999.0) << "minimum never set";
  bar.SetMinValue(1);
  bar.SetValue(0.2);
  EXPECT_EQ(bar.GetValue(), 1.0);
  bar.SetValue(25);
  EXPECT_DOUBLE_EQ(bar.knob, 60.0);

  // A press must hit the rectangle, and 83 + 119 is its last column. The drag then goes on
  // outside: 180 / 120 = 1.5 gives 500, and 240 / 120 = 2.0 gives 2000.
  bar.OnMouseDown(83 + 119, 10);
  ASSERT_TRUE(bar.dragging);
  bar.OnMouseMove(83 + 180, 50);
  EXPECT_DOUBLE_EQ(bar.GetValue(), 500.0);
  bar.OnMouseMove(83 + 240, 50);
  EXPECT_DOUBLE_EQ(bar.GetValue(), 2000.0);
  bar.OnMouseMove(0, 50);
  EXPECT_DOUBLE_EQ(bar.GetValue(), 0.0) << "the minimum is not applied while dragging";
  bar.OnMouseUp(0, 50);
  bar.OnMouseDown(10, 10);
  EXPECT_FALSE(bar.dragging) << "outside the rectangle";

  bar.SetValue(25);
  bar.UpdateView();
  EXPECT_EQ(At(bar.view, 60, 7), 0xff3399ffu);
}

TEST(StepTrackBar, CellsOfTwentyPixels) {
  CStepTrackBar bar;
  bar.InitPos(0, 0, 100, 12);
  // 5 - 1 + 1 = 5 cells share 100 pixels, 20 each. Pixel 59 is in cell 59 / 20 = 2, value 1 + 2 =
  // 3; drags past either end stop at 1 and 5.
  bar.InitRange(1, 5, 1);
  EXPECT_EQ(bar.Step(), 5);
  bar.OnMouseDown(59, 5);
  EXPECT_EQ(bar.value, 3.0);
  bar.OnMouseMove(-30, 5);
  EXPECT_EQ(bar.value, 1.0);
  bar.OnMouseMove(500, 5);
  EXPECT_EQ(bar.value, 5.0);
  bar.OnMouseUp(500, 5);

  bar.SetValue(3);
  bar.UpdateView();
  const uint32_t on = At(bar.view, 2 * 20 + 10, 6);  // third cell
  EXPECT_NE(on, 0xffffffffu);
  EXPECT_EQ(At(bar.view, 10, 6), on);
  EXPECT_EQ(At(bar.view, 3 * 20 + 10, 6), 0xffffffffu);
  // Column 20 is the first of the second cell, so the gap is taken out of the cell's own 20
  // pixels.
  EXPECT_EQ(At(bar.view, 20, 6), 0xff808080u) << "grey gap between cells";

  bar.SetValue(9);
  EXPECT_EQ(bar.value, 5.0);
}

// A press anywhere in a cell gives that cell's value, whatever the sign of
// the range: each cell is step width pixels wide from the slider's left.
TEST(StepTrackBar, EachCellGivesItsOwnValueOnEitherSideOfZero) {
  struct Case {
    int min, max, x;
    double value;
  } cases[] = {
      {1, 5, 5, 1},   {1, 5, 25, 2},    // cells of 20 pixels
      {-2, 2, 5, -2}, {-2, 2, 19, -2},  // the first cell is the minimum
      {-2, 2, 25, -1}, {-2, 2, 45, 0}, {-2, 2, 99, 2},
      {-9, -5, 10, -9}, {-9, -5, 30, -8},
  };
  for (const Case& c : cases) {
    CStepTrackBar bar;
    bar.InitPos(0, 0, 100, 12);
    // The value starts at the maximum, so a press that did nothing would fail the rows that expect
    // less. At x 19 over -2..2 the cell is 19 / 20 = 0, hence -2; truncating -2 + 0.95 towards
    // zero would give -1.
    bar.InitRange(c.min, c.max, c.max);
    bar.OnMouseDown(c.x, 5);
    EXPECT_EQ(bar.value, c.value) << c.min << ".." << c.max << " at x " << c.x;
  }
}

TEST(StepTrackBar, NarrowerThanItsStepsChangesNothing) {
  CStepTrackBar bar;
  bar.InitPos(0, 0, 3, 12);
  // Five steps in 3 pixels make cells 0 pixels wide, so a press cannot be turned into a cell and
  // starts no drag.
  bar.InitRange(0, 4, 2);
  EXPECT_EQ(bar.Step(), 5);
  bar.OnMouseDown(1, 5);
  bar.OnMouseMove(2, 5);
  EXPECT_EQ(bar.value, 2.0);
  EXPECT_FALSE(bar.dragging);
  bar.UpdateView();

  CStepTrackBar huge;
  huge.InitPos(0, 0, 50, 10);
  // The range spans 4000000001 values, more than a 32-bit int holds, so the step count needs care
  // before the width is divided by it.
  huge.InitRange(-2000000000, 2000000000, 0);
  huge.UpdateView();  // returns: no cell fits
  EXPECT_EQ(At(huge.view, 25, 5), 0xff808080u);
}

}  // namespace
}  // namespace neet
