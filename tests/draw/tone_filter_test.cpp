// Tone tables, the table filters and the colour filters.
#include "engine/draw/tone_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/colour_filter.h"
#include "engine/draw/tone_table.h"
#include "tests/draw/filter_fixtures.h"

namespace neet {
namespace {

using filter_fixtures::InfoFor;

// Pairs of input → output of a table.
void ExpectTable(const uint8_t* table, std::initializer_list<std::pair<int, int>> pairs) {
  for (const auto& [in, out] : pairs) EXPECT_EQ(table[in], out) << "input " << in;
}

TEST(ToneTable, LevelsAsInputToOutput) {
  uint8_t t[256];
  TLevelTableInfo identity;
  MakeLevelTable(t, &identity);
  for (int v = 0; v < 256; ++v) ASSERT_EQ(t[v], v);

  TLevelTableInfo stretch{50, 128, 150, 10, 210, 1.0};
  MakeLevelTable(t, &stretch);
  ExpectTable(t, {{0, 10}, {50, 10}, {100, 110}, {150, 210}, {255, 210}});

  TLevelTableInfo gamma{0, 128, 255, 0, 255, 2.0};
  MakeLevelTable(t, &gamma);
  ExpectTable(t, {{0, 0}, {64, 127}, {255, 255}});

  // Black point at or above the white point: a step, no division by zero.
  TLevelTableInfo step{100, 0, 100, 20, 240, 1.0};
  MakeLevelTable(t, &step);
  ExpectTable(t, {{0, 20}, {100, 20}, {101, 240}, {255, 240}});
  TLevelTableInfo reversed{200, 0, 50, 0, 255, 1.0};
  MakeLevelTable(t, &reversed);
  ExpectTable(t, {{199, 0}, {200, 0}, {201, 255}});

  // Outputs beyond 0..255 and a gamma of 0 are kept in range.
  TLevelTableInfo wide{0, 0, 255, -100, 400, 0.0};
  MakeLevelTable(t, &wide);
  ExpectTable(t, {{0, 0}, {100, 96}, {255, 255}});
}

TEST(ToneTable, PosterMultiplyCurveAndGamma) {
  uint8_t t[256];
  MakePosterTable(t, 2);
  ExpectTable(t, {{0, 0}, {127, 0}, {128, 255}, {255, 255}});
  MakePosterTable(t, 4);
  ExpectTable(t, {{0, 0}, {63, 0}, {64, 85}, {128, 170}, {191, 170}, {192, 255}, {255, 255}});
  for (int levels : {1, 0, -3}) {  // fewer than 2 levels count as 2
    MakePosterTable(t, levels);
    ExpectTable(t, {{0, 0}, {127, 0}, {128, 255}});
  }

  MakeMulTable(t, 300);
  ExpectTable(t, {{0, 0}, {84, 252}, {85, 255}, {255, 255}});
  MakeMulTable(t, -50);
  ExpectTable(t, {{200, 0}});

  std::vector<double> curve(256);
  for (int v = 0; v < 256; ++v) curve[v] = 300.0 - v * 1.5;
  MakeCurveTable(t, curve.data());
  ExpectTable(t, {{0, 255}, {30, 255}, {31, 253}, {199, 1}, {200, 0}, {255, 0}});

  uint8_t g[256] = {};
  g[7] = 99;
  MakeGammaTable(g, 0.0);  // untouched
  EXPECT_EQ(g[7], 99);
  MakeGammaTable(g, 1.0);
  ExpectTable(g, {{0, 0}, {7, 7}, {255, 255}});
}

TEST(ToneFilter, FlatImagesStayFlat) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(300, 200));
  const TBpp32 c{40, 90, 160, 255};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) image.PixelSet(x, y, c);
  const CFilterInfo info = InfoFor(NRECT(0, 0, 300, 200));
  TLevelTableInfo level{20, 0, 230, 5, 250, 1.3};
  FilterLevel(&info, &image, &level, &level, &level);
  FilterHSV(&info, &image, 40.0, 1.2, 0.9);
  FilterBalance(&info, &image, TColorBalance{30, 0, 0, 0, 10, 0, 0});
  const TBpp32 first = image.PixelGet(0, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_EQ(image.PixelGet(x, y), first) << x << "," << y;
}

TEST(ToneFilter, EightBitTablesFillEmptyTilesOnlyWhenZeroChanges) {
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(300, 200));
  grey.PixelSet(10, 10, TBpp8(100));
  const CFilterInfo info = InfoFor(NRECT(0, 0, 300, 200));
  FilterHomogen(&info, &grey, 180);
  EXPECT_EQ(grey.PixelGet(10, 10).v, 180);
  EXPECT_EQ(grey.PixelGet(11, 10).v, 0);
  EXPECT_TRUE(grey.AllocatedRect().Same(NRECT(0, 0, 128, 128)));

  uint8_t invert[256];
  for (int v = 0; v < 256; ++v) invert[v] = uint8_t(255 - v);
  FilterTable(&info, &grey, invert);
  EXPECT_EQ(grey.PixelGet(299, 199).v, 255);  // empty tiles are filled
  EXPECT_EQ(grey.PixelGet(10, 10).v, 75);
  FilterTable(&info, &grey, invert);
  EXPECT_TRUE(grey.AllocatedRect().Same(NRECT(0, 0, 128, 128)));  // tiles left 0 are freed
}

TEST(ToneFilter, MaskLimitsTheTable) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(8, 1));
  for (int x = 0; x < 8; ++x) image.PixelSet(x, 0, TBpp32{100, 100, 100, uint8_t(x == 3 ? 0 : 255)});
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(8, 1));
  mask.PixelSet(1, 0, TBpp8(255));
  mask.PixelSet(2, 0, TBpp8(128));
  mask.PixelSet(3, 0, TBpp8(255));
  uint8_t zero[256] = {};
  CFilterInfo info = InfoFor(NRECT(0, 0, 8, 1));
  info.mask = &mask;
  FilterTable(&info, &image, zero, zero, zero);
  EXPECT_EQ(image.PixelGet(0, 0).r, 100);  // mask 0
  EXPECT_EQ(image.PixelGet(1, 0).r, 0);
  EXPECT_NEAR(image.PixelGet(2, 0).r, 50, 1);
  EXPECT_EQ(image.PixelGet(3, 0).r, 100);  // transparent pixels stay under a mask
}

TEST(ColourFilter, HueSaturationValue) {
  CImage32 image(3, 1);
  image.PixelSet(0, 0, TBpp32{128, 128, 128, 255});  // grey: value only
  image.PixelSet(1, 0, TBpp32{0, 0, 255, 255});      // pure red
  image.PixelSet(2, 0, TBpp32{0, 0, 200, 255});
  FilterHSV(&image, 120.0, 2.0, 0.5);
  EXPECT_EQ(image.PixelGet(0, 0), (TBpp32{64, 64, 64, 255}));
  EXPECT_EQ(image.PixelGet(1, 0), (TBpp32{0, 127, 0, 255}));  // green, saturation stays at most 1000
  FilterHSV(&image, -120.0, 1.0, 1.0);                        // a negative shift turns back
  EXPECT_EQ(image.PixelGet(1, 0), (TBpp32{0, 0, 127, 255}));
}

TEST(ColourFilter, LightnessReachesGreyPixels) {
  CImage32 image(1, 1);
  image.PixelSet(0, 0, TBpp32{100, 100, 100, 255});
  FilterHLS(&image, 30.0, 2.0, 1.0);
  EXPECT_EQ(image.PixelGet(0, 0).r, image.PixelGet(0, 0).b);
  EXPECT_GT(image.PixelGet(0, 0).r, 190);
}

TEST(ColourFilter, BalanceWeighsMidTonesAndKeepsStrengthInRange) {
  struct Case {
    TBpp32 in;
    int amount;
    bool changes;
  };
  const Case cases[] = {
      {{1, 1, 1, 255}, 100, false},        // L below 2
      {{254, 254, 254, 255}, 100, false},  // L above 253
      {{128, 128, 128, 255}, 100, true},   // strength 100 × 128 / 512 = 25
  };
  for (const Case& c : cases) {
    TBpp32 p = c.in;
    TColorBalance red;
    red.red = c.amount;
    ColorBalance(p, red);
    EXPECT_EQ(p != c.in, c.changes);
  }
  TBpp32 mid{128, 128, 128, 255};
  TColorBalance red;
  red.red = 100;
  ColorBalance(mid, red);
  EXPECT_NEAR(mid.r, (25 * 255 + 230 * 128) / 255, 1);  // strength 25 toward red
  EXPECT_NEAR(mid.g, 230 * 128 / 255, 1);
  // Strengths beyond 255 saturate instead of wrapping to small values.
  TBpp32 strong{128, 128, 128, 255};
  red.red = 1 << 20;
  ColorBalance(strong, red);
  EXPECT_EQ(strong, (TBpp32{0, 0, 255, 255}));
  TBpp32 wrapped{128, 128, 128, 255};
  red.red = 2048;  // (2048 × 128) >> 9 = 512, whose low byte is 0
  ColorBalance(wrapped, red);
  EXPECT_EQ(wrapped, (TBpp32{0, 0, 255, 255}));
}

TEST(ColourFilter, GreyLinesAndChannels) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(300, 10));
  image.PixelSet(0, 0, TBpp32{255, 255, 255, 255});
  image.PixelSet(1, 0, TBpp32{0, 0, 0, 255});
  image.PixelSet(2, 0, TBpp32{10, 20, 30, 128});
  const CFilterInfo info = InfoFor(NRECT(0, 0, 300, 10));
  TLevelTableInfo identity;
  FilterExtractingLines(&info, &identity, &image);
  EXPECT_EQ(image.PixelGet(0, 0), (TBpp32{0, 0, 0, 0}));    // white: no ink
  EXPECT_EQ(image.PixelGet(1, 0), (TBpp32{0, 0, 0, 255}));  // black: full ink
  EXPECT_EQ(image.PixelGet(2, 0), (TBpp32{10, 20, 30, 128}));

  CImage32 plain(1, 1);
  plain.PixelSet(0, 0, TBpp32{10, 20, 90, 255});
  FilterMonoRGB(&plain);
  EXPECT_EQ(plain.PixelGet(0, 0), (TBpp32{40, 40, 40, 255}));

  // Selectors (255, R, G, B) make every pixel of the range opaque, empty
  // tiles included.
  FilterARGB(&info, &image, channelFull, channelR, channelG, channelB);
  EXPECT_EQ(image.PixelGet(299, 9), (TBpp32{0, 0, 0, 255}));
  EXPECT_EQ(image.PixelGet(2, 0), (TBpp32{10, 20, 30, 255}));
  FilterARGB(&info, &image, channelInverseGrey, channelB, channelZero, 42);
  EXPECT_EQ(image.PixelGet(2, 0), (TBpp32{10, 0, 10, 235}));
}

// Every selector, in each output channel, from one pixel (B 10, G 20, R 90,
// A 200): the mean of R, G, B is 40; 12 is unknown and keeps the channel.
TEST(ColourFilter, ChannelMixerSelectorTable) {
  const int source[4] = {200, 90, 20, 10};  // A, R, G, B by selector
  const int expected[13] = {200, 90, 20, 10, 55, 165, 235, 245, 0, 255, 40, 215, -1};
  for (int out = 0; out < 4; ++out)  // A, R, G, B
    for (int sel = 0; sel < 13; ++sel) {
      CImageTile32 image;
      ASSERT_TRUE(image.Resize(4, 1));
      image.PixelSet(1, 0, TBpp32{10, 20, 90, 200});
      const CFilterInfo info = InfoFor(NRECT(0, 0, 4, 1));
      int s[4] = {channelA, channelR, channelG, channelB};
      s[out] = sel;
      FilterARGB(&info, &image, s[0], s[1], s[2], s[3]);
      const TBpp32 p = image.PixelGet(1, 0);
      const int got[4] = {p.a, p.r, p.g, p.b};
      for (int k = 0; k < 4; ++k) {
        const int want = k != out ? source[k] : expected[sel] < 0 ? source[k] : expected[sel];
        EXPECT_EQ(got[k], want) << "output " << out << " selector " << sel << " channel " << k;
      }
    }
}

// The channel mixer stays inside its rectangle and its mask: pixels outside
// either keep their values, and no tile appears where the mask is 0.
TEST(ColourFilter, ChannelMixerHonoursRectangleAndMask) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(512, 256));
  for (int x = 0; x < 200; ++x) image.PixelSet(x, 5, TBpp32{10, 20, 30, 40});
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(512, 256));
  for (int x = 60; x < 100; ++x) mask.PixelSet(x, 5, TBpp8(255));
  mask.PixelSet(100, 5, TBpp8(128));
  CFilterInfo info = InfoFor(NRECT(0, 0, 140, 100));
  info.mask = &mask;
  FilterARGB(&info, &image, channelFull, channelB, channelG, channelR);
  EXPECT_EQ(image.PixelGet(59, 5), (TBpp32{10, 20, 30, 40}));
  EXPECT_EQ(image.PixelGet(60, 5), (TBpp32{30, 20, 10, 255}));
  EXPECT_EQ(image.PixelGet(100, 5), FilterMaskBlend(TBpp32{30, 20, 10, 255}, TBpp32{10, 20, 30, 40}, 128));
  EXPECT_EQ(image.PixelGet(150, 5), (TBpp32{10, 20, 30, 40}));
  EXPECT_EQ(image.TileGet(2, 0), nullptr);
  EXPECT_EQ(image.TileGet(0, 1), nullptr) << "alpha 255 reaches no tile the mask leaves out";

  // Without a mask only the rectangle changes, and its missing tiles fill.
  info.mask = nullptr;
  info.rect = NRECT(0, 128, 130, 10);
  FilterARGB(&info, &image, channelFull, channelR, channelG, channelB);
  EXPECT_EQ(image.PixelGet(129, 137), (TBpp32{0, 0, 0, 255}));
  EXPECT_EQ(image.PixelGet(130, 137), (TBpp32{}));
  EXPECT_EQ(image.PixelGet(0, 138), (TBpp32{}));
  EXPECT_EQ(image.TileGet(2, 1), nullptr);
}

}  // namespace
}  // namespace neet
