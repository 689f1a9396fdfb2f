/*
 * The held keys are state shared between calls and outlive a test, hence the ClearKeyState before
 * the first press; the generic shift is worked out from its left and right keys.
 */
#include "platform/os/key_state.h"

#include <gtest/gtest.h>

#include "platform/os/virtual_keys.h"

namespace platform {
namespace {

TEST(KeyState, GenericModifierFollowsEitherSide) {
  ClearKeyState();
  SetKeyDown(VK_LSHIFT, true);
  SetKeyDown(VK_RSHIFT, true);
  EXPECT_TRUE(IsKeyDown(VK_SHIFT));
  SetKeyDown(VK_LSHIFT, false);
  EXPECT_TRUE(IsKeyDown(VK_SHIFT)) << "the right shift is still held";
  SetKeyDown(VK_RSHIFT, false);
  EXPECT_FALSE(IsKeyDown(VK_SHIFT));
}

TEST(KeyState, ClearReleasesEverythingAndOutOfRangeIsIgnored) {
  SetKeyDown('A', true);
  SetKeyDown(VK_CONTROL, true);
  // This code is outside the table, so the press is dropped and reads as up.
  SetKeyDown(0x1234, true);
  EXPECT_TRUE(IsKeyDown('A'));
  EXPECT_FALSE(IsKeyDown(0x1234));
  ClearKeyState();
  EXPECT_FALSE(IsKeyDown('A'));
  EXPECT_FALSE(IsKeyDown(VK_CONTROL));
}

}  // namespace
}  // namespace platform
