/*
 * Drives CDirtyRect as a grid of square cells: rectangles added in pixels mark the cells they
 * touch, and the results come back in pixels, rounded out to whole cells.
 */
#include "engine/image/dirty_rect.h"

#include <vector>

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(DirtyRectTest, MarksTouchedCells) {
  CDirtyRect grid;
  grid.Resize(300, 200, 128);
  EXPECT_EQ(grid.Columns(), 3);
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_TRUE(grid.IsNull());

  // Columns 100 to 159 touch cells 0 and 1, rows 100 to 109 only cell 0, hence 256 by 128.
  grid.Add(100, 100, 60, 10);
  NRECT r;
  grid.GetRect(r);
  EXPECT_TRUE(r.Same(NRECT(0, 0, 256, 128)));

  std::vector<NRECT> list{NRECT(9, 9, 9, 9)};
  grid.Add(-50, 150, 10, 10);  // cell (-1, 1) lies outside the grid
  // Only cell (2, 1) is inside the grid; the stale list entry must also disappear.
  grid.Add(290, 190, 1000, 1000);
  grid.GetRects(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].Same(NRECT(0, 0, 128, 128)));
  EXPECT_TRUE(list[1].Same(NRECT(128, 0, 128, 128)));
  EXPECT_TRUE(list[2].Same(NRECT(256, 128, 128, 128)));

  grid.SetNull();
  EXPECT_TRUE(grid.IsNull());
  grid.GetRect(r);
  EXPECT_TRUE(r.IsNull());
}

TEST(DirtyRectTest, SetIgnoresCellsOutsideAndBadCellSize) {
  CDirtyRect grid;
  grid.Set(1, 0, true);
  grid.Set(-1, 0, true);
  EXPECT_TRUE(grid.IsNull());
  grid.Resize(10, 10, 0);  // ignored
  EXPECT_EQ(grid.CellSize(), 128);
  grid.Set(0, 0, true);
  EXPECT_FALSE(grid.IsNull());
}

}  // namespace
}  // namespace neet
