/*
 * Checks that vectors start at zero, compare by value and combine by component.
 */
#include "engine/base/vector2.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(Vector2, ValueOperations) {
  CVector2<double> a(1, 2), b;
  EXPECT_EQ(b, CVector2<double>(0, 0));
  b.Set(3, -1);
  EXPECT_EQ(a + b, CVector2<double>(4, 1));
  EXPECT_EQ(a - b, CVector2<double>(-2, 3));
  EXPECT_EQ(a * 2.0, CVector2<double>(2, 4));
  EXPECT_EQ(2.0 * a, a * 2.0);
  a += b;
  EXPECT_EQ(a, CVector2<double>(4, 1));
  EXPECT_NE(a, b);
  // The extra parentheses stop the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((IPOINT{1, 2}), (IPOINT{1, 2}));
}

}  // namespace
}  // namespace neet
