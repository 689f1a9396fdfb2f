/*
 * Checks the smoothing of stair steps in an 8-bit mask, first the ramp writers alone, then the
 * whole filter. The filter runs a row pass and then a column pass over the same mask, so the
 * second can meet pixels the first has already ramped.
 */
#include "engine/draw/mask_grow_antialias.h"

#include <gtest/gtest.h>

#include <vector>

namespace neet {
namespace {

TEST(MaskAntiAlias, RampShapesByType) {
  struct Case {
    int type, count;
    std::vector<int> values;
  } cases[] = {
      {0, 4, {42, 85, 127, 170}}, {1, 4, {84, 170, 171, 85}}, {2, 4, {213, 170, 128, 85}},
      {3, 4, {171, 85, 84, 170}}, {0, 1, {85}},               {1, 1, {85}},
      {2, 1, {170}},              {3, 1, {170}},
  };
  // Type 0 rises as 170 * (j + 1) / 4, truncated: 42, 85, 127, 170. Types 2 and 3 are 255 minus
  // types 0 and 1. A single pixel gets 85 or 170.
  for (const Case& c : cases) {
    CImageTile8 row, column;
    row.Resize(8, 8);
    column.Resize(8, 8);
    int x = 2, y = 1;
    FilterAAInterpolateX(row, c.type, x, 3, c.count);
    FilterAAInterpolateY(column, c.type, 3, y, c.count);
    // The start coordinate is passed by reference and ends just past the ramp.
    EXPECT_EQ(x, 2 + c.count);
    EXPECT_EQ(y, 1 + c.count);
    for (int j = 0; j < c.count; ++j) {
      EXPECT_EQ(row.PixelGet(2 + j, 3).v, c.values[size_t(j)]) << "type " << c.type << " pixel " << j;
      EXPECT_EQ(column.PixelGet(3, 1 + j).v, c.values[size_t(j)]) << "type " << c.type << " pixel " << j;
    }
  }
}

TEST(MaskAntiAlias, StepGetsARampAndMeetingRampsCombine) {
  // Row 5 full from x = 0, row 4 full from x = 4: the row pass ramps row 4
  // over x = 0..3; the column pass adds a one-pixel ramp at (3, 4).
  CImageTile8 mask;
  mask.Resize(16, 8);
  for (int x = 0; x < 16; ++x) {
    mask.PixelSet(x, 5, 255);
    if (x >= 4) mask.PixelSet(x, 4, 255);
  }
  const NRECT all(0, 0, 16, 8);
  EXPECT_TRUE(FilterAA(&mask, &all));
  EXPECT_EQ(mask.PixelGet(0, 4).v, 42);
  EXPECT_EQ(mask.PixelGet(1, 4).v, 85);
  EXPECT_EQ(mask.PixelGet(2, 4).v, 127);
  // The column ramp's 85 acts as opacity over the row ramp's 170, giving 198; overwriting would
  // leave 85.
  EXPECT_EQ(mask.PixelGet(3, 4).v, (255 * 85 + 170 * 170) / 255);
  EXPECT_EQ(mask.PixelGet(4, 4).v, 255);
  EXPECT_EQ(mask.PixelGet(0, 3).v, 0);
}

TEST(MaskAntiAlias, EmptyMaskStaysEmpty) {
  CImageTile8 mask;
  mask.Resize(300, 200);
  EXPECT_TRUE(FilterAA(&mask, nullptr));
  EXPECT_TRUE(mask.AllocatedRect().IsNull());
}

}  // namespace
}  // namespace neet
