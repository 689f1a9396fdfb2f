/*
 * Two tables check the conversion between pixel sizes and the text shown for them in pixels,
 * centimetres, inches or percent. UnitSizeText goes from pixels to text and ParseUnitSize goes
 * back, with dpi serving the lengths and the reference serving percent. The two treat extremes
 * differently: formatting clamps a huge pixel count to the int range, while parsing refuses it.
 */
#include "engine/panels/unit_size.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

// 512 / 350 * 2.54 = 3.716 becomes "3.72": two decimals at most, trailing zeros dropped. Whole
// pixels round halves away from zero, or lose their fraction when truncate is set. A dpi or
// reference of 0 gives "0", an unknown unit an empty text.
TEST(UnitSize, TextsOfAPixelSize) {
  struct Case {
    double pixels;
    int dpi, unit;
    double reference;
    bool truncate;
    const char* text;
  } cases[] = {
      {512, 350, kUnitCm, 0, false, "3.72"},   {600, 300, kUnitInch, 0, false, "2"},
      {99.6, 0, kUnitPixel, 0, false, "100"},  {99.6, 0, kUnitPixel, 0, true, "99"},
      {-2.5, 0, kUnitPixel, 0, false, "-3"},   {2.49, 0, kUnitPixel, 0, false, "2"},
      {1e12, 0, kUnitPixel, 0, false, "2147483647"}, {-1e12, 0, kUnitPixel, 0, true, "-2147483648"},
      {400, 0, kUnitPercent, 800, false, "50"}, {100, 0, kUnitPercent, 300, false, "33.33"},
      {100, 0, kUnitPercent, 0, false, "0"},   {720, 0, kUnitInch, 0, false, "0"},
      {720, 0, kUnitCm, 0, false, "0"},        {750, 100, kUnitInch, 0, false, "7.5"},
      {10, 72, 7, 0, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnitSizeText(c.pixels, c.dpi, c.unit, c.reference, c.truncate), c.text)
        << c.pixels << " px, " << c.dpi << " dpi, unit " << c.unit;
  }
}

TEST(UnitSize, TypedTextsBecomePixelsOrChangeNothing) {
  struct Case {
    const char* text;
    int dpi, unit;
    double reference;
    bool ok;
    double pixels;
  } cases[] = {
      {"50", 0, kUnitPercent, 800, true, 400}, {"10", 72, kUnitInch, 0, true, 720},
      {"2.54", 300, kUnitCm, 0, true, 300},    {"3", 0, kUnitCm, 0, true, 0},
      {"12.5", 0, kUnitPixel, 0, true, 12.5},  {"abc", 72, kUnitPixel, 0, false, 0},
      {"", 72, kUnitPixel, 0, false, 0},       {"inf", 72, kUnitPixel, 0, false, 0},
      {"1e12", 72, kUnitPixel, 0, false, 0},   {"1e300", 350, kUnitInch, 0, false, 0},
      {"1,5", 72, kUnitPixel, 0, false, 0},
      // Blanks typed or pasted around the number are not part of it.
      {"800 ", 0, kUnitPixel, 0, true, 800},   {" 800", 0, kUnitPixel, 0, true, 800},
      {"\t2.54  ", 300, kUnitCm, 0, true, 300}, {"  ", 72, kUnitPixel, 0, false, 0},
      {"8 00", 72, kUnitPixel, 0, false, 0},
      // As a Japanese or Chinese input method types them.
      {"８００", 0, kUnitPixel, 0, true, 800}, {"２．５４", 300, kUnitCm, 0, true, 300},
      {" ５０ ", 0, kUnitPercent, 800, true, 400}, {"１，５", 72, kUnitPixel, 0, false, 0},
  };
  for (const Case& c : cases) {
    // The -7 marks an untouched output, since a refused text must leave the caller's number as it
    // was.
    double pixels = -7;
    EXPECT_EQ(ParseUnitSize(c.text, c.dpi, c.unit, c.reference, pixels), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(pixels, c.ok ? c.pixels : -7) << c.text;
  }
}

}  // namespace
}  // namespace neet
