/*
 * Checks in-place byte swapping, both with an explicit byte count and with the width taken from
 * the operand's type.
 */
#include "engine/base/byte_order.h"

#include <gtest/gtest.h>

#include <cstring>

namespace neet {
namespace {

TEST(ByteOrder, SwapsBySize) {
  uint8_t b[4] = {1, 2, 3, 4};
  // A size of 3 changes nothing. The next calls work on the same array, so swapping two bytes
  // starts from 04 03 02 01 and gives 03 04 02 01.
  BSWAP(b, 3);
  EXPECT_EQ(0, std::memcmp(b, "\x01\x02\x03\x04", 4));
  BSWAP(b, 4);
  EXPECT_EQ(0, std::memcmp(b, "\x04\x03\x02\x01", 4));
  BSWAP(b, 2);
  EXPECT_EQ(0, std::memcmp(b, "\x03\x04\x02\x01", 4));
}

TEST(ByteOrder, EswapOnlyWhenAsked) {
  uint16_t w = 0x1234;
  int32_t l = 0x01020304;
  uint64_t q = 0x0102030405060708ull;
  ESWAP(&w, false);
  EXPECT_EQ(w, 0x1234);
  ESWAP(&w, true);
  ESWAP(&l, true);
  ESWAP(&q, true);
  EXPECT_EQ(w, 0x3412);
  EXPECT_EQ(l, 0x04030201);
  EXPECT_EQ(q, 0x0807060504030201ull);
  int16_t s = -2;  // 0xfffe
  ESWAP(&s, true);
  EXPECT_EQ(static_cast<uint16_t>(s), 0xfeff);
}

}  // namespace
}  // namespace neet
