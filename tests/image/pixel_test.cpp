/*
 * Checks that a 32-bit pixel copied as bytes or as one little-endian word agrees with its numeric
 * value.
 */
#include "engine/image/pixel.h"

#include <cstring>

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(PixelTest, Bpp32MemoryOrderIsBgraAndValueIsArgb) {
  // Four different byte values make any swapped pair of channels show.
  const TBpp32 c = Bpp32(0x80112233u);
  uint8_t bytes[4];
  std::memcpy(bytes, &c, 4);
  EXPECT_EQ(bytes[0], 0x33);  // blue
  EXPECT_EQ(bytes[1], 0x22);  // green
  EXPECT_EQ(bytes[2], 0x11);  // red
  EXPECT_EQ(bytes[3], 0x80);  // alpha
  EXPECT_EQ(c.Value(), 0x80112233u);
  uint32_t word;
  std::memcpy(&word, &c, 4);
  EXPECT_EQ(word, 0x80112233u);  // little-endian read
}

}  // namespace
}  // namespace neet
