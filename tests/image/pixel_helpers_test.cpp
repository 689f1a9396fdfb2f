/*
 * Holds the pixel helpers to hand-worked values for brightness, colour distance, red-blue swapping
 * and packing characters into integers.
 */
#include "engine/image/pixel_helpers.h"

#include <cstring>

#include <gtest/gtest.h>

namespace neet {
namespace {

TBpp32 Rgb(int r, int g, int b, int a = 255) { return TBpp32{uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a)}; }

TEST(PixelHelpersTest, LuminanceAndLightness) {
  EXPECT_EQ(ARGB2Y(Rgb(255, 255, 255)), 255);
  EXPECT_EQ(ARGB2Y(Rgb(0, 0, 0)), 0);
  // The weights 0.299, 0.587 and 0.114 times 255 give 76.2, 149.7 and 29.1; the fraction is
  // dropped, not rounded, so green gives 149.
  EXPECT_EQ(ARGB2Y(Rgb(255, 0, 0)), 76);
  EXPECT_EQ(ARGB2Y(Rgb(0, 255, 0)), 149);
  EXPECT_EQ(ARGB2Y(Rgb(0, 0, 255)), 29);
  EXPECT_EQ(ARGB2Y2(Rgb(1, 1, 0)), 0);
  EXPECT_EQ(ARGB2L(Rgb(255, 0, 0)), 127);
}

TEST(PixelHelpersTest, Distances) {
  // Squared channel differences are summed, 3² + 4² = 25; alpha differs by 255 here yet adds
  // nothing.
  EXPECT_EQ(Distance(Rgb(10, 20, 30, 0), Rgb(13, 16, 30, 255)), 9 + 16);
  EXPECT_EQ(Distance(TBpp8(3), TBpp8(10)), 7);
  EXPECT_EQ(Distance(TBpp1(1), TBpp1(0)), 255);
  EXPECT_EQ(DistanceM(Rgb(10, 10, 10), Rgb(10, 11, 10)), 1);
  // The widest channel gap counts, not the sum of the gaps.
  EXPECT_EQ(DistanceM(Bpp32(0), Bpp32(0xffffffffu)), 255);
  EXPECT_EQ(DistanceM(Rgb(1, 2, 3), Rgb(1, 2, 3)), 0);
  EXPECT_EQ(DistanceM3(Rgb(1, 2, 3, 0), Rgb(1, 2, 3, 255)), 0);
}

TEST(PixelHelpersTest, ChannelSwapAndMagic) {
  TBpp32 c{0x33, 0x22, 0x11, 0x80};
  RGB2BGR(c);
  EXPECT_EQ(c, (TBpp32{0x11, 0x22, 0x33, 0x80}));
  uint32_t v = 0x80112233u;
  RGB2BGR(&v);
  EXPECT_EQ(v, 0x80332211u);

  const uint32_t abcd = Char2DWORD('a', 'b', 'c', 'd');
  char bytes[4];
  std::memcpy(bytes, &abcd, 4);
  EXPECT_EQ(std::string(bytes, 4), "abcd");
  EXPECT_EQ(Char2WORD('B', 'M'), 0x4d42);
}

TEST(PixelHelpersTest, ByteOrderSwapsAreReachable) {
  unsigned char b[3] = {1, 2, 3};
  // Both ends must keep their values; reversing all three bytes would put 3 first.
  BSWAP(b, 3);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[2], 3);
}

}  // namespace
}  // namespace neet
