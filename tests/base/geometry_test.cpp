/*
 * Checks the angle, distance and snapping helpers on small values that are easy to work out by
 * hand. The snapping test sets the shared key state, so it clears it before and after.
 */
#include "engine/base/geometry.h"

#include <gtest/gtest.h>

#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"

namespace neet {
namespace {

TEST(Geometry, AnglesAndDistances) {
  EXPECT_EQ(Atan3(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(Atan3(1, 0), kPi / 2);
  EXPECT_DOUBLE_EQ(Atan3(-1, 0), -kPi / 2);
  // The vertical part comes first, as in atan2: up 1 and left 1 gives 135 degrees.
  EXPECT_DOUBLE_EQ(Atan3(1, -1), 3 * kPi / 4);
  EXPECT_EQ(Sqrt2(-4), 0.0);
  EXPECT_DOUBLE_EQ(Distance(3, -4), 5.0);
  EXPECT_DOUBLE_EQ(Rad(180), kPi);
  EXPECT_DOUBLE_EQ(Deg(kPi / 2), 90.0);
}

TEST(Geometry, FixAspectKeepsDirections) {
  struct Case {
    double a, b, wantA, wantB;
  } cases[] = {{3, -5, 5, -5}, {3, 0, 3, -3}, {-2, 1, -2, 2}, {0, 0, -0.0, 0}};
  for (const Case& c : cases) {
    double a = c.a, b = c.b;
    // The shorter side grows to the longer one's length and keeps its sign, so -2, 1 becomes -2,
    // 2. A zero goes negative: 3, 0 becomes 3, -3.
    FixAspect(a, b);
    EXPECT_EQ(a, c.wantA) << c.a << "," << c.b;
    EXPECT_EQ(b, c.wantB) << c.a << "," << c.b;
  }
}

TEST(Geometry, SnapsFollowShift) {
  platform::ClearKeyState();
  int32_t x = 3, y = 3;
  ShiftSnap(0, 0, x, y);
  EXPECT_EQ(x, 3);  // no Shift: unchanged
  NoShiftSnap(0, 0, x, y);
  EXPECT_EQ(x, 0);  // tie goes to the vertical line
  EXPECT_EQ(y, 3);

  platform::SetKeyDown(platform::VK_SHIFT, true);
  x = 5, y = 1;
  ShiftSnap(0, 0, x, y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 0);
  // Shift reverses the roles: ShiftSnap has just moved 5, 1 onto the nearer horizontal line, while
  // NoShiftSnap now leaves it alone.
  x = 5, y = 1;
  NoShiftSnap(0, 0, x, y);
  EXPECT_EQ(y, 1);
  platform::ClearKeyState();
}

}  // namespace
}  // namespace neet
