/*
 * Checks the conversions between the text of small dialogs' edit boxes and the numbers behind
 * them, mostly from tables of input and expected result. Readable numbers beyond a limit usually
 * take the nearest end, while unreadable text gives a fallback or a false return. Parsers that
 * report success write through a reference, so several tests load that variable with a known value
 * and check that a refusal leaves it alone. The test that changes the process locale puts it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "app/windows/small_dialog_values.h"
#include "engine/base/geometry.h"

namespace {

using namespace dialog_values;

// Unreadable text counts as 255, not 0, and a fraction is unreadable here: "1.5" gives 255 rather
// than 1. The percentage follows the clamped value: 128 * 100 / 255 = 50.2 shows as 50.
TEST(SmallDialogValues, HomoValueAndPercent) {
  struct Case {
    const char* text;
    int value;
    int per;
  };
  const Case cases[] = {
      {"255", 255, 100}, {"128", 128, 50}, {"0", 0, 0},     {"-5", 0, 0},
      {"300", 255, 100}, {"abc", 255, 100}, {"", 255, 100}, {"1.5", 255, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HomoValue(c.text), c.value);
    EXPECT_EQ(HomoPer(c.text), c.per);
  }
}

TEST(SmallDialogValues, WholeNumbersSaturate) {
  struct Case {
    const char* text;
    bool whole;
    int32_t value;
  };
  const Case cases[] = {
      {"512", true, 512},          {"-7", true, -7},           {"+3", true, 3},
      {"99999999999", true, INT32_MAX}, {"-99999999999", true, INT32_MIN}, {"2147483648", true, INT32_MAX},
      {"", false, 0},              {"-", false, 0},            {"1.5", false, 0},
      {"1e3", false, 0},           {" 5", false, 0},           {"12a", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t value = 0;
    EXPECT_EQ(ParseWholeSaturated(c.text, value), c.whole);
    EXPECT_EQ(value, c.value);
  }
}

// A negative number is still readable and clamps only its own gap, so "-3" and "4" give 0 and 4.
// "2147483648" is past the int32 range and counts as bad text: it gives 0, not 10000, and voids
// the second gap too.
TEST(SmallDialogValues, FrameGapsAreWholeNumbersWithinRangeAndABadFirstVoidsBoth) {
  const struct {
    const char* x;
    const char* y;
    int h, v;
  } cases[] = {
      {"x", "5", 0, 0},   {"5", "x", 5, 0},     {"-3", "4", 0, 4},       {"4", "-3", 4, 0},
      {"", "5", 0, 0},    {"3", "3", 3, 3},     {"20000", "10001", 10000, 10000},
      {"1.5", "2", 0, 0}, {"2147483648", "1", 0, 0},
  };
  for (const auto& c : cases) {
    const FrameGaps gaps = ReadFrameGaps(c.x, c.y);
    EXPECT_EQ(gaps.horizontal, c.h) << c.x << " / " << c.y;
    EXPECT_EQ(gaps.vertical, c.v) << c.x << " / " << c.y;
  }
}

TEST(SmallDialogValues, MoveOffsetsSaturate) {
  double px = 7;
  ASSERT_TRUE(ParseMoveOffset("1", 600, 1, px));
  // Unit 1 is centimetres: 1 * 600 / 2.54 = 236.22 pixels.
  EXPECT_NEAR(px, 236.22, 0.01);
  ASSERT_TRUE(ParseMoveOffset("1e300", 600, 1, px));
  EXPECT_EQ(px, 65520);
  ASSERT_TRUE(ParseMoveOffset("-1e300", 600, 2, px));
  EXPECT_EQ(px, -65520);
  px = 7;
  EXPECT_FALSE(ParseMoveOffset("abc", 600, 0, px));
  EXPECT_EQ(px, 7);
}

TEST(SmallDialogValues, ZoomPercentRefusesNonPositiveAndCaps) {
  double p = 0;
  EXPECT_TRUE(ParseZoomPercent("150", p));
  EXPECT_EQ(p, 150);
  EXPECT_TRUE(ParseZoomPercent("1e9", p));
  EXPECT_EQ(p, 100000);
  for (const char* bad : {"0", "-5", "abc", "nan", "inf", "1e999"}) {
    SCOPED_TRACE(bad);
    p = 42;
    EXPECT_FALSE(ParseZoomPercent(bad, p));
    EXPECT_EQ(p, 42);
  }
}

TEST(SmallDialogValues, MillimetreTextIgnoresTheLocale) {
  // A decimal comma in the user's locale must not reach the label.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The next setlocale call may overwrite the returned string, so the name is copied first.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // 10 pixels at 300 dpi are 10 * 25.4 / 300 = 0.847 mm.
  EXPECT_EQ(MillimetreText(10, 300), "( 0.85 mm )");
  EXPECT_EQ(MillimetreText(1, 72), "( 0.35 mm )");
  EXPECT_EQ(MillimetreText(1, 350), "( 0.07 mm )");
  EXPECT_EQ(MillimetreText(5, 0), "( 0.00 mm )");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// The boxes' texts arrive as UTF-8; with a Japanese or Chinese input method
// on, the digits in them are full-width.
TEST(SmallDialogValues, FullWidthDigitsAreTheSameNumbers) {
  EXPECT_EQ(HomoValue("１２８"), 128);
  EXPECT_EQ(HomoPer("１２８"), 50);
  EXPECT_EQ(ReadFrameGaps("１２", "３").horizontal, 12);
  EXPECT_EQ(ResolutionDpi("３５０"), 350);
  int32_t whole = 0;
  EXPECT_TRUE(ParseWholeSaturated("－７", whole));
  EXPECT_EQ(whole, -7);
  double v = 0;
  EXPECT_TRUE(ParseZoomPercent("１５０", v));
  EXPECT_EQ(v, 150);
  EXPECT_TRUE(ParseRotation("９０．５", false, v));
  EXPECT_DOUBLE_EQ(v, neet::Rad(90.5));
  EXPECT_TRUE(ParseMoveOffset("－１２", 600, 0, v));
  EXPECT_EQ(v, -12);
}

TEST(SmallDialogValues, RotationAngleAndText) {
  double r = 0;
  ASSERT_TRUE(ParseRotation("90", true, r));
  // Stored angles grow counter to the clockwise reading, so a clockwise 90 is negated here and
  // negated back by RotationText.
  EXPECT_DOUBLE_EQ(r, -neet::kPi / 2);
  ASSERT_TRUE(ParseRotation("90", false, r));
  EXPECT_DOUBLE_EQ(r, neet::kPi / 2);
  EXPECT_FALSE(ParseRotation("abc", true, r));
  EXPECT_DOUBLE_EQ(r, neet::kPi / 2);
  EXPECT_EQ(RotationText(-neet::kPi / 2, true), "90.0");
  EXPECT_EQ(RotationText(-neet::kPi / 2, false), "-90.0");
  // No turn, or less than the decimal shown, is 0.0 in both directions.
  for (const double radians : {0.0, -0.0, 1e-5, -1e-5})
    for (const bool clockwise : {true, false}) EXPECT_EQ(RotationText(radians, clockwise), "0.0") << radians;
}

}  // namespace
