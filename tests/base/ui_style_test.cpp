/*
 * Sets magnifications outside 0.1 to 3.0, expects the nearer limit, and restores the earlier value
 * for later tests.
 */
#include "engine/base/ui_style.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(UIStyle, MagnificationIsClamped) {
  const double before = UIMag();
  struct Case {
    double set, want;
  } cases[] = {{5.0, 3.0}, {0.0, 0.1}, {1.5, 1.5}, {-1.0, 0.1}};
  for (const Case& c : cases) {
    SetUIMag(c.set);
    EXPECT_EQ(UIMag(), c.want) << c.set;
  }
  SetUIMag(before);
}

}  // namespace
}  // namespace neet
