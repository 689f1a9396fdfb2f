/*
 * Checks the conversions between TBpp32 and HSV or HLS, in doubles and in scaled integers, and
 * then a few pixel predicates. Greys come out with hue -1 and the inverse accepts that value, so a
 * round trip can feed its results straight back. The inverse conversions write into an existing
 * pixel and keep its alpha, which is why the tests start from pixels with odd alphas.
 */
#include "engine/image/colour_convert.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

// TBpp32 is initialised blue first, so this lets the tests write channels in r, g, b order.
TBpp32 Rgb(int r, int g, int b, int a = 255) { return TBpp32{uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a)}; }

TEST(ColourConvertTest, HsvOfGreysAndPrimaries) {
  double h, s, v;
  for (int grey : {0, 1, 128, 255}) {
    RGB2HSV(Rgb(grey, grey, grey), &h, &s, &v);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(s, 0);
    EXPECT_DOUBLE_EQ(v, grey / 255.0);
  }
  RGB2HSV(Rgb(0, 0, 255), &h, &s, &v);
  EXPECT_DOUBLE_EQ(h, 240);
  EXPECT_DOUBLE_EQ(s, 1);
  RGB2HSV(Rgb(255, 0, 128), &h, &s, &v);
  EXPECT_GT(h, 300);
  EXPECT_LT(h, 360);
}

TEST(ColourConvertTest, HsvToRgb) {
  TBpp32 c = Rgb(1, 2, 3, 77);
  // With zero saturation, hue 0 is refused and the pixel stays as it was, while hue -1 gives grey:
  // 0.5 * 255 = 127.5, cut to 127.
  EXPECT_FALSE(HSV2RGB(0, 0, 0.5, &c));
  EXPECT_EQ(c, Rgb(1, 2, 3, 77));
  EXPECT_TRUE(HSV2RGB(-1, 0, 0.5, &c));
  EXPECT_EQ(c, Rgb(127, 127, 127, 77));

  TBpp32 at0{}, at360{};
  HSV2RGB(0, 1, 1, &at0);
  HSV2RGB(360, 1, 1, &at360);
  EXPECT_EQ(at0, at360);
  EXPECT_EQ(at0.r, 255);
  // A hue outside 0 to 360 still returns true, but the colour becomes black.
  for (double bad : {-10.0, 400.0}) {
    TBpp32 out = Rgb(9, 9, 9);
    EXPECT_TRUE(HSV2RGB(bad, 0.5, 1, &out));
    EXPECT_EQ(out, Rgb(0, 0, 0));
  }
  TBpp32 bright{};
  HSV2RGB(120, 0.5, 2.0, &bright);  // value beyond 1 stays within a byte
  EXPECT_EQ(bright.g, 255);
}

TEST(ColourConvertTest, RoundTripsThroughHsvAndHls) {
  // The steps 15, 17 and 51 all divide 255, so each channel reaches both 0 and 255.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 51) {
        const TBpp32 c = Rgb(r, g, b);
        double h, s, v;
        RGB2HSV(c, &h, &s, &v);
        TBpp32 back = c;
        ASSERT_TRUE(HSV2RGB(h, s, v, &back));
        EXPECT_NEAR(back.r, r, 1);
        EXPECT_NEAR(back.g, g, 1);
        EXPECT_NEAR(back.b, b, 1);
        double l;
        RGB2HLS(c, &h, &l, &s);
        back = c;
        ASSERT_TRUE(HLS2RGB(h, l, s, &back));
        EXPECT_NEAR(back.r, r, 1);
        EXPECT_NEAR(back.g, g, 1);
        EXPECT_NEAR(back.b, b, 1);
      }
}

// Hue is in tenths of a degree, so blue is 2400; full saturation is 1000 and value stays in 0 to
// 255.
TEST(ColourConvertTest, IntegerHsv) {
  int h, s, v;
  RGB2HSV_INT(Rgb(255, 0, 0), &h, &s, &v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 1000);
  EXPECT_EQ(v, 255);
  RGB2HSV_INT(Rgb(0, 0, 255), &h, &s, &v);
  EXPECT_EQ(h, 2400);
  RGB2HSV_INT(Rgb(255, 0, 10), &h, &s, &v);
  // The integer division comes first: 1000 / 255 = 3, so the hue is 3600 - 18 = 3582.
  EXPECT_EQ(h, 3600 - 6 * (10 * 100 / 255));
  RGB2HSV_INT(Rgb(9, 9, 9), &h, &s, &v);
  EXPECT_EQ(h, -1);

  TBpp32 a = Rgb(0, 0, 0, 33), b = Rgb(0, 0, 0, 44);
  HSV2RGB_INT(3600, 800, 200, &a);
  HSV2RGB_INT(0, 800, 200, &b);
  EXPECT_EQ(a.r, b.r);
  EXPECT_EQ(a.g, b.g);
  EXPECT_EQ(a.b, b.b);
  EXPECT_EQ(a.a, 33);
  HSV2RGB_INT(2400, 1000, 255, &a);
  EXPECT_EQ(a, Rgb(0, 0, 255, 33));
}

TEST(ColourConvertTest, Predicates) {
  EXPECT_TRUE(IsBH(Rgb(0, 0, 0, 0)));
  EXPECT_TRUE(IsBH(Rgb(255, 255, 255, 0)));
  EXPECT_TRUE(IsBlack(Rgb(0, 0, 0, 12)));
  EXPECT_FALSE(IsBH(Rgb(0, 0, 1)));
  // The coloured third pixel matters only when the count reaches it, and an empty run counts as
  // greyscale.
  const TBpp32 px[3] = {Rgb(1, 1, 1), Rgb(5, 5, 5, 0), Rgb(5, 5, 6)};
  EXPECT_TRUE(IsGrayscale(px, 2));
  EXPECT_FALSE(IsGrayscale(px, 3));
  EXPECT_TRUE(IsGrayscale(px, 0));
}

}  // namespace
}  // namespace neet
