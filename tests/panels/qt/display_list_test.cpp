/*
 * Checks the hit test, the lookup by index and the refilling of a list of screen rectangles, first
 * with fixed sizes and then with the screens Qt reports.
 */
#include "engine/panels/qt/display_list.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace neet {
namespace {

TEST(DisplayList, PointsOnAndOffTheScreens) {
  CDisplayList list;
  EXPECT_TRUE(list.IsInsideDisplay(-5000, 99999));  // no screen: anywhere
  list.AddDisplay(NRECT(0, 0, 800, 600));
  EXPECT_TRUE(list.IsInsideDisplay(799, 599));
  EXPECT_FALSE(list.IsInsideDisplay(800, 0));
  EXPECT_FALSE(list.IsInsideDisplay(-1, 10));
  list.AddDisplay(NRECT(-1024, 0, 1024, 768));
  EXPECT_TRUE(list.IsInsideDisplay(-1, 10));
  EXPECT_EQ(list.Num(), 2);
  EXPECT_EQ(list.Rect(1)->x, -1024);
  EXPECT_EQ(list.Rect(2), nullptr);
  EXPECT_EQ(list.Device(0), nullptr);

  // Listing replaces the two rectangles added by hand; if they stayed, the count would exceed Qt's
  // by two.
  list.ListUpDisplay();
  ASSERT_EQ(list.Num(), int(QGuiApplication::screens().size()));
  if (list.Num() > 0) {
    const NRECT* first = list.Rect(0);
    EXPECT_TRUE(list.IsInsideDisplay(first->x + first->w - 1, first->y + first->h - 1));
  }
}

}  // namespace
}  // namespace neet
