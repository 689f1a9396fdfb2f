/*
 * Checks resolution and length conversions, row padding and resolution limits at values where
 * rounding, saturation or a zero divisor decides the result.
 */
#include "engine/base/units.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(Units, ResolutionConversionsRoundHalfAway) {
  EXPECT_EQ(PPM2dpi(3780), 96);
  EXPECT_EQ(dpi2PPM(96), 3780);
  // 72 / 0.0254 is about 2834.6, so plain truncation would give 2834.
  EXPECT_EQ(dpi2PPM(72), 2835);
  EXPECT_EQ(dpi2PPM(-72), -2835);
  // Beyond the int32 range the result saturates instead of wrapping.
  EXPECT_EQ(dpi2PPM(INT32_MAX), INT32_MAX);
  EXPECT_EQ(dpi2PPM(INT32_MIN), INT32_MIN);
}

TEST(Units, LengthsTruncateAndGuardZeroDpi) {
  EXPECT_EQ(Cm2PixelI(2.54, 350), 350);
  EXPECT_EQ(Inch2PixelI(-1.5, 3), -4);  // toward zero
  EXPECT_EQ(Inch2PixelI(1e12, 600), INT32_MAX);  // saturates
  EXPECT_DOUBLE_EQ(Pixel2Cm(350, 350), 2.54);
  EXPECT_EQ(Pixel2Inch(100, 0), 0.0);
  EXPECT_EQ(Pixel2Cm(100, 0), 0.0);
}

// Rows fill whole 32-bit or 16-bit units and the padding is counted in bits: 33 bits need two
// 32-bit units, which gives 8 bytes and 64 - 33 = 31 spare bits.
TEST(Units, RowAlignment) {
  struct Case {
    bool dword;
    int32_t bits, bytes, pad;
  } cases[] = {
      {true, 24, 4, 8}, {true, 1, 4, 31}, {true, 32, 4, 0}, {true, 0, 0, 0},
      {true, 33, 8, 31}, {false, 17, 4, 15}, {false, 16, 2, 0}, {false, 8, 2, 8},
  };
  for (const Case& c : cases) {
    // Starting from -1 exposes an output that was left unwritten, even where 0 is expected.
    int32_t bytes = -1, pad = -1;
    if (c.dword) {
      AlignLineDWORD(c.bits, bytes, pad);
    } else {
      AlignLineWORD(c.bits, bytes, pad);
    }
    EXPECT_EQ(bytes, c.bytes) << c.bits;
    EXPECT_EQ(pad, c.pad) << c.bits;
  }
}

TEST(Units, ForceResolutionClamps) {
  int32_t x = 0, y = 40000;
  ForceResolution(x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 32760);
}

}  // namespace
}  // namespace neet
