/*
 * Checks that a single entry of 1 makes X covered without affecting Y, and that Initialize clears
 * the coverage and x1 but keeps the threshold.
 */
#include "engine/image/draw_line_buffer.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(DrawLineBufferTest, CoverageAgainstThreshold) {
  CDrawLineBuffer buffer;
  EXPECT_FALSE(buffer.IsCoveredX());
  buffer.coverageX[7] = 1;
  EXPECT_TRUE(buffer.IsCoveredX());
  EXPECT_FALSE(buffer.IsCoveredY());

  buffer.threshold = 5;
  buffer.x1 = 3;
  buffer.Initialize();
  EXPECT_FALSE(buffer.IsCoveredX());
  EXPECT_EQ(buffer.threshold, 5);
  EXPECT_EQ(buffer.x1, CDrawLineBuffer::kNoPosition);
}

}  // namespace
}  // namespace neet
