// Drawing, blits and colour operations on the plain images.
#include <gtest/gtest.h>

#include <utility>

#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using testing_support::kClear;
using testing_support::kWhite;
using testing_support::kBlack;
using testing_support::kRed;

// The braces fill TBpp32 in the order b, g, r, a, so the arguments are reordered here. Each is cut
// to its low 8 bits.
TBpp32 Rgba(int r, int g, int b, int a) { return TBpp32{uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a)}; }

// The columns of row y that differ from the fill value v.
std::vector<int> ChangedColumns(const CImage32& img, int y, TBpp32 v) {
  std::vector<int> cols;
  for (int x = 0; x < img.Width(); ++x)
    if (img.PixelGet(x, y) != v) cols.push_back(x);
  return cols;
}

TEST(ImageDrawTest, SinglePixelWrites) {
  CImage8 grey(4, 1);
  grey.Fill(TBpp8(100));
  grey.PixelSet(0, 0, 200, 0);
  grey.PixelSet(1, 0, 200, 255);
  // The new value weighs 128 and the old one 127: (25600 + 12700) / 255 gives 150.
  grey.PixelSet(2, 0, 200, 128);
  // This form only raises a pixel: 50 is below the 100 already there and changes nothing, while
  // 150 further down replaces it.
  grey.PixelSetAbove(3, 0, 50, 255);
  EXPECT_EQ(grey.PixelGet(0, 0), 100);
  EXPECT_EQ(grey.PixelGet(1, 0), 200);
  EXPECT_EQ(grey.PixelGet(2, 0), (200 * 128 + 127 * 100) / 255);
  EXPECT_EQ(grey.PixelGet(3, 0), 100);
  grey.PixelSetAbove(3, 0, 150, 255);
  EXPECT_EQ(grey.PixelGet(3, 0), 150);

  CImage1 mono(8, 1);
  mono.Fill(0);
  // A one-bit pixel cannot blend, so opacity acts as a threshold: 127 leaves the pixel alone and
  // 128 sets it.
  mono.PixelSetDA(0, 0, 1, 127);
  mono.PixelSetDA(1, 0, 1, 128);
  EXPECT_EQ(mono.PixelGet(0, 0), 0);
  EXPECT_EQ(mono.PixelGet(1, 0), 1);

  CImage32 img(3, 1);
  img.Fill(kClear);
  // On a transparent pixel the colour arrives unmixed and only alpha carries the opacity: (129 ×
  // 255) >> 8 = 128.
  img.PixelSetDA(0, 0, kRed, 128);  // transparent destination
  img.PixelSetPA(1, 0, kRed, 255);  // only where there is paint
  EXPECT_EQ(img.PixelGet(0, 0), Rgba(255, 0, 0, (129 * 255) >> 8));
  EXPECT_EQ(img.PixelGet(1, 0), kClear);
  img.PixelSetBlack(2, 0, 255);
  EXPECT_EQ(img.PixelGet(2, 0), kBlack);
}

TEST(ImageDrawTest, SubPixelDot) {
  CImage32 img(4, 4);
  img.Fill(kBlack);
  // Coordinates are fixed point with 16 fraction bits, so 1 << 16 is 1.0 and 0x8000 is one half.
  img.PixelSetAA(1 << 16, 2 << 16, kWhite);  // whole pixel (1, 2)
  EXPECT_EQ(img.PixelGet(1, 2), kWhite);
  EXPECT_EQ(img.PixelGet(2, 2), kBlack);
  img.Fill(kBlack);
  img.PixelSetAA((1 << 16) + 0x8000, (1 << 16) + 0x8000, kWhite);  // centred on a corner
  // 127 × 127 / 255, 127 × 128 / 255 twice, 128 × 128 / 255.
  EXPECT_EQ(img.PixelGet(1, 1).r, 63);
  EXPECT_EQ(img.PixelGet(2, 1).r, 63);
  EXPECT_EQ(img.PixelGet(1, 2).r, 63);
  EXPECT_EQ(img.PixelGet(2, 2).r, 64);
  // At (-0.5, -0.5) the dot reaches four pixels, of which only (0, 0) exists. It gets the lower
  // right share, 128 × 128 / 255 = 64.
  img.PixelSetAA(-0x8000, -0x8000, kWhite);  // pixels outside are skipped
  EXPECT_EQ(img.PixelGet(0, 0).r, 64);
}

TEST(ImageDrawTest, HorizontalLines) {
  CImage32 img(100, 2);
  img.Fill(kClear);
  // The ends may come in either order and both are painted, so 5 to 2 covers four columns.
  EXPECT_TRUE(img.DrawXLine(5, 2, 0, kRed, 255));
  EXPECT_EQ(ChangedColumns(img, 0, kClear), (std::vector<int>{2, 3, 4, 5}));
  // The result tells whether any pixel lay inside the image: this span ends left of column 0, and
  // the next one names a row below the last.
  EXPECT_FALSE(img.DrawXLine(-10, -1, 1, kRed, 255));
  EXPECT_FALSE(img.DrawXLine(0, 5, 2, kRed, 255));
  EXPECT_TRUE(img.DrawXLine(-3, 1000, 1, kRed, 255));
  EXPECT_EQ(ChangedColumns(img, 1, kClear).size(), 100u);

  CImage8 grey(10, 1);
  grey.Fill(TBpp8(0));
  EXPECT_TRUE(grey.DrawXLine(8, 20, 0, 200, 255));
  EXPECT_EQ(grey.PixelGet(7, 0), 0);
  EXPECT_EQ(grey.PixelGet(9, 0), 200);
  // The line covers half of column 2 and nothing else, so the opacity is 0.5 × 255, cut to 127.
  EXPECT_TRUE(grey.DrawXLineAA(2.25, 2.75, 0, 255, 255));
  EXPECT_EQ(grey.PixelGet(2, 0), 127);
}

TEST(ImageDrawTest, VerticalLines) {
  CImage32 img(3, 6);
  img.Fill(kClear);
  EXPECT_TRUE(img.DrawYLine(1, 4, 2, kRed, 255));
  for (int y = 0; y < 6; ++y) EXPECT_EQ(img.PixelGet(1, y), y >= 2 && y <= 4 ? kRed : kClear) << y;
  EXPECT_FALSE(img.DrawYLine(3, 0, 5, kRed, 255));
  EXPECT_FALSE(img.DrawYLine(0, 6, 9, kRed, 255));
}

// The alpha a transparent destination pixel receives from an opaque colour
// at opacity o through PixelSetDA tells o back.
int AlphaAt(int o) { return o == 255 ? 255 : ((o + 1) * 255) >> 8; }

TEST(ImageDrawTest, AntiAliasedVerticalLineStaysWithinTheColumn) {
  struct Case {
    double y1, y2;
    int opacity[4];
  };
  // Each row's opacity is its covered share of 255, and the rounding depends on which end cuts it.
  // A start at 0.25 removes 63 (63.75 cut down) and leaves 192, not 191. An end at 2.5 gives 127.
  // A line within one row takes its length, 0.5 × 255, cut to 127. A clipped end counts as the
  // image's edge, so 3.5 to 9 is half a row.
  const Case cases[] = {
      {2.25, 2.75, {0, 0, 127, 0}},
      {0.25, 2.5, {192, 255, 127, 0}},
      {-0.5, 1.5, {255, 127, 0, 0}},   // starts above the column: row 0 fully covered
      {-0.75, -0.25, {0, 0, 0, 0}},    // wholly above
      {2.5, 100.0, {0, 0, 128, 255}},  // ends below the column
      {3.5, 9.0, {0, 0, 0, 127}},      // one pixel, end clipped
  };
  for (const Case& c : cases) {
    CImage32 img(1, 4);
    img.Fill(kClear);
    const bool drawn = img.DrawYLineAA(0, c.y1, c.y2, kRed, 255);
    // Only the line wholly above the column has a negative y2, and it must report that nothing was
    // drawn.
    EXPECT_EQ(drawn, c.y2 >= 0) << c.y1;
    for (int y = 0; y < 4; ++y) {
      const int o = c.opacity[y];
      EXPECT_EQ(img.PixelGet(0, y).a, o == 0 ? 0 : AlphaAt(o)) << c.y1 << " " << c.y2 << " row " << y;
    }
  }
}

TEST(ImageDrawTest, FilledCircle) {
  CImage32 img(20, 20);
  img.Fill(kClear);
  EXPECT_TRUE(img.FillCircle(10, 10, 0.5, kRed, 255, false));
  for (int y = 0; y < 20; ++y) EXPECT_EQ(ChangedColumns(img, y, kClear).empty(), y != 10) << y;
  EXPECT_FALSE(img.FillCircle(10, 10, 0, kRed, 255, false));
  // The circle reaches no further right than -5 + 4 = -1, so it misses the image and the call
  // returns false.
  EXPECT_FALSE(img.FillCircle(-5, 10, 4, kRed, 255, true));
  // The radius squared is 1e18, far beyond 32 bits, yet each row must still be clipped to the 20
  // columns there are.
  EXPECT_TRUE(img.FillCircle(10, 10, 1e9, kRed, 255, false));  // huge: every row, clipped
  EXPECT_TRUE(img.IsFlat(kRed));
}

TEST(ImageDrawTest, RectangleFills) {
  CImage8 grey(6, 4);
  grey.Fill(TBpp8(10));
  EXPECT_TRUE(grey.Fill(1, 1, 2, 2, 200, 255));
  EXPECT_FALSE(grey.Fill(6, 0, 2, 2, 200, 255));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(grey.PixelGet(x, y), (x >= 1 && x <= 2 && y >= 1 && y <= 2) ? 200 : 10);

  CImage1 mono(10, 2);
  mono.Fill(0);
  // The rectangle is clipped to columns 3 to 9 of row 1. The lowest bit of a byte is its leftmost
  // pixel, so columns 3 to 7 give 0xF8 and columns 8 and 9 give 0x03.
  EXPECT_TRUE(mono.Fill(3, 1, 100, 5, 1));
  EXPECT_EQ(mono.PixelAddressY(1)[0].v, 0xF8);
  EXPECT_EQ(mono.PixelAddressY(1)[1].v, 0x03);  // spare bits untouched
  EXPECT_TRUE(mono.PixelAddressY(0)[0].v == 0);

  CImage32 grad(1, 4);
  // A vertical gradient: row y mixes the second colour over the first at opacity y × 255 / 4. Row
  // 0 is therefore the pure first colour, the last row stops short of the second, and alpha stays
  // that of the first.
  grad.Fill(Rgba(0, 0, 0, 200), kWhite);
  EXPECT_EQ(grad.PixelGet(0, 0), Rgba(0, 0, 0, 200));
  EXPECT_EQ(grad.PixelGet(0, 2).r, 127);  // opacity 2 × 255 / 4
  EXPECT_EQ(grad.PixelGet(0, 3).a, 200);
}

TEST(ImageDrawTest, CheckerAndMerge) {
  const TBpp32 c1 = Rgba(1, 1, 1, 255), c2 = Rgba(2, 2, 2, 255);
  CImage32 img(20, 20);
  // The size is the period of the pattern, two cells across, so with 16 the colour changes every 8
  // pixels.
  ASSERT_TRUE(img.FillChecker(c1, c2, 16));
  EXPECT_EQ(img.PixelGet(0, 0), c1);
  EXPECT_EQ(img.PixelGet(7, 7), c1);
  EXPECT_EQ(img.PixelGet(8, 0), c2);
  EXPECT_EQ(img.PixelGet(8, 8), c1);
  // The offset moves the pattern's origin and wraps by the period: -3 becomes 13 and 21 becomes 5.
  // A cell of c1 starts at (13, 5), and the pixel to its left is c2.
  ASSERT_TRUE(img.FillChecker(c1, c2, 16, -3, 21));
  EXPECT_EQ(img.PixelGet(13, 5), c1);  // (ox mod 16, oy mod 16)
  EXPECT_EQ(img.PixelGet(12, 5), c2);
  EXPECT_FALSE(img.FillChecker(30, 0, 5, 5, c1, c2, 16, 0, 0));

  CImage32 m(3, 1);
  m.PixelSet(0, 0, Rgba(10, 20, 30, 255));
  m.PixelSet(1, 0, Rgba(10, 20, 30, 0));
  m.PixelSet(2, 0, Rgba(200, 0, 0, 128));
  const TBpp32 bg = Rgba(0, 50, 60, 77);
  // The image is laid over the colour. An opaque pixel stays, a transparent one becomes bg with
  // its alpha of 77, and the half transparent one gives 200 × 128 / 255 = 100 in red and turns
  // opaque.
  ASSERT_TRUE(m.MergeColor(bg));
  EXPECT_EQ(m.PixelGet(0, 0), Rgba(10, 20, 30, 255));
  EXPECT_EQ(m.PixelGet(1, 0), bg);
  EXPECT_EQ(m.PixelGet(2, 0).r, 100);
  EXPECT_EQ(m.PixelGet(2, 0).a, 255);

  CImage32 over(16, 1);
  over.Fill(kClear);
  ASSERT_TRUE(over.MergeChecker(c1, c2, 16));
  EXPECT_EQ(over.PixelGet(0, 0), c1);
  EXPECT_EQ(over.PixelGet(8, 0), c2);
}

TEST(ImageDrawTest, Filters) {
  CImage32 img(2, 1);
  img.PixelSet(0, 0, kWhite);
  img.PixelSet(1, 0, kBlack);
  // Darkness becomes alpha and the colour is replaced: white turns fully transparent red, black
  // fully opaque red.
  ASSERT_TRUE(img.Filter(filterDarkAlpha, kRed));
  EXPECT_EQ(img.PixelGet(0, 0), Rgba(255, 0, 0, 0));
  EXPECT_EQ(img.PixelGet(1, 0), Rgba(255, 0, 0, 255));

  img.PixelSet(0, 0, Rgba(255, 0, 0, 0));
  img.PixelSet(1, 0, Rgba(0, 255, 0, 255));
  ASSERT_TRUE(img.Filter(filterOverColor, Rgba(0, 0, 255, 100)));
  EXPECT_EQ(img.PixelGet(0, 0), Rgba(0, 0, 255, 100));  // transparent pixel: c as it was
  EXPECT_EQ(img.PixelGet(1, 0), Rgba(0, 255, 0, 100));  // c's alpha kept
  ASSERT_TRUE(img.Filter(filterGrey, kClear));
  // Pure green gives 149 where a plain mean of the channels would give 85, so the channels are
  // weighted. Alpha is not part of the sum and stays 100.
  EXPECT_EQ(img.PixelGet(1, 0), Rgba(149, 149, 149, 100));
  // The rectangle form touches pixel 0 only, and the mask has just the alpha bits set, so the
  // colour there is kept.
  ASSERT_TRUE(img.Filter(0, 0, 1, 1, filterOr, Bpp32(0xff000000u)));
  EXPECT_EQ(img.PixelGet(0, 0).a, 255);
  EXPECT_EQ(img.PixelGet(1, 0).a, 100);
  ASSERT_TRUE(img.Filter(filterNot, kClear));
  EXPECT_EQ(img.PixelGet(1, 0), Rgba(255 - 149, 255 - 149, 255 - 149, 155));
  EXPECT_TRUE(img.Filter(9, kWhite));
  EXPECT_FALSE(img.Filter(2, 0, 1, 1, filterNot, kClear));

  CImage8 grey(2, 1);
  grey.Fill(TBpp8(0x0F));
  ASSERT_TRUE(grey.Filter(filterXor, 0xFF));
  EXPECT_EQ(grey.PixelGet(1, 0), 0xF0);
  ASSERT_TRUE(grey.Filter(0, 0, 1, 1, filterAnd, 0x30));
  EXPECT_EQ(grey.PixelGet(0, 0), 0x30);
  EXPECT_EQ(grey.PixelGet(1, 0), 0xF0);
}

TEST(ImageDrawTest, PremultipliedAlphaRoundTrip) {
  CImage32 img(4, 1);
  const TBpp32 px[4] = {Rgba(200, 100, 50, 255), Rgba(200, 100, 50, 0), Rgba(200, 100, 50, 128),
                        Rgba(255, 1, 90, 30)};
  for (int x = 0; x < 4; ++x) img.PixelSet(x, 0, px[x]);
  img.DoPremultipliedAlpha();
  // A pixel of alpha 0 keeps its colour. Multiplying it would give black, and the way back could
  // not restore it.
  EXPECT_EQ(img.PixelGet(1, 0), px[1]);
  EXPECT_EQ(img.PixelGet(2, 0).r, 200 * 128 / 255);
  img.RevertPremultipliedAlpha();
  EXPECT_EQ(img.PixelGet(0, 0), px[0]);
  EXPECT_EQ(img.PixelGet(1, 0), px[1]);
  for (int x = 2; x < 4; ++x) {
    const TBpp32 p = img.PixelGet(x, 0);
    // Premultiplying cuts off a fraction, and reverting magnifies that loss by 255 / alpha. At
    // alpha 30, blue 90 becomes 10 and returns as 85, off by 5 where 255 / 30 + 1 = 9 is allowed.
    const int tolerance = 255 / px[x].a + 1;
    EXPECT_NEAR(p.r, px[x].r, tolerance);
    EXPECT_NEAR(p.g, px[x].g, tolerance);
    EXPECT_NEAR(p.b, px[x].b, tolerance);
    EXPECT_EQ(p.a, px[x].a);
  }
}

TEST(ImageDrawTest, TwoByTwoReads) {
  CImage32 img(4, 3);
  img.Fill(kWhite);
  TBpp32 p00 = kRed, p10 = kRed, p01 = kRed, p11 = kRed;
  // Column 4 does not exist, so the right half of the block reads as clear while the left half is
  // real.
  EXPECT_TRUE(img.PixelGet2x2(3, 0, p00, p10, p01, p11));
  EXPECT_EQ(p00, kWhite);
  EXPECT_EQ(p10, kClear);
  EXPECT_EQ(p11, kClear);
  p00 = kRed;
  // Columns -2 and -1 are both outside. The call then returns false and leaves p00 as it was,
  // unlike the partly covered blocks, which fill in clear.
  EXPECT_FALSE(img.PixelGet2x2(-2, 0, p00, p10, p01, p11));
  EXPECT_EQ(p00, kRed);
  EXPECT_TRUE(img.PixelGet2x2(-1, -1, p00, p10, p01, p11));
  EXPECT_EQ(p11, kWhite);
  EXPECT_EQ(img.PixelGetAverage2x2(1, 1), kWhite);
  // An average needs the whole block: one that hangs over the edge gives clear, not the mean of
  // the pixels it does have.
  EXPECT_EQ(img.PixelGetAverage2x2(3, 1), kClear);

  CImage8 grey(2, 2);
  grey.PixelSet(0, 0, 4);
  grey.PixelSet(1, 0, 8);
  grey.PixelSet(0, 1, 12);
  grey.PixelSet(1, 1, 16);
  EXPECT_EQ(grey.PixelGetAverage2x2(0, 0), 10);
  EXPECT_EQ(grey.PixelGetAverage2x2(1, 0), 0);
}

TEST(ImageDrawTest, MonochromeCoverageOfTwoByTwo) {
  CImage1 mono(12, 3);
  mono.Fill(0);
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {6, 0}, {7, 0}, {8, 0}, {8, 1}, {11, 2}}) mono.PixelSet(x, y, 1);
  struct Case {
    int x, y, coverage;
  };
  // Coverage is 64 per set pixel. The block at column 7 straddles two bytes. At (11, 2) the pixels
  // past the edge count as unset, but a block starting at column -1 gives 0 although (0, 0) and
  // (0, 1) are set.
  for (const Case& c : {Case{0, 0, 192}, Case{2, 0, 0}, Case{6, 0, 128}, Case{7, 0, 192}, Case{10, 1, 64},
                        Case{11, 2, 64}, Case{-1, 0, 0}, Case{0, 2, 0}}) {
    EXPECT_EQ(mono.PixelGetAverage2x2(c.x, c.y), c.coverage) << c.x << "," << c.y;
    // The NC form is called only where all four pixels exist.
    if (c.x >= 0 && c.x + 1 < 12 && c.y + 1 < 3) {
      EXPECT_EQ(mono.PixelGetAverage2x2NC(c.x, c.y), c.coverage) << c.x << "," << c.y;
    }
  }
  mono.Fill(1);
  // Four set pixels would make 256, which does not fit a byte, so a full block gives 255.
  EXPECT_EQ(mono.PixelGetAverage2x2NC(2, 0), 255);
}

TEST(ImageDrawTest, BlitsClipToBothImages) {
  CImage32 src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.PixelSetNC(x, y, Rgba(x, y, 0, 255));
  CImage32 dst(5, 5);
  dst.Fill(kClear);
  // Source column 0 falls off the left edge and rows 2 and 3 off the bottom, so destination (0, 3)
  // shows source (1, 0). Each source pixel holds its own position in r and g, which makes a wrong
  // offset visible.
  EXPECT_TRUE(dst.Blt(-1, 3, &src));
  EXPECT_EQ(dst.PixelGet(0, 3), Rgba(1, 0, 0, 255));
  EXPECT_EQ(dst.PixelGet(2, 4), Rgba(3, 1, 0, 255));
  EXPECT_EQ(dst.PixelGet(3, 4), kClear);
  EXPECT_FALSE(dst.Blt(5, 0, &src));
  EXPECT_FALSE(dst.Blt(0, 0, nullptr));

  dst.Fill(kBlack);
  CImage32 white(1, 1);
  white.Fill(kWhite);
  EXPECT_TRUE(dst.Blt(2, 2, &white, 128));
  EXPECT_EQ(dst.PixelGet(2, 2).r, 128);
  // The rectangle names the same place in both images, so (2, 2) receives source (2, 2).
  EXPECT_TRUE(dst.Blt(NRECT(1, 1, 2, 2), &src));
  EXPECT_EQ(dst.PixelGet(2, 2), Rgba(2, 2, 0, 255));
  EXPECT_EQ(dst.PixelGet(3, 3), kBlack);
}

TEST(ImageDrawTest, BlitOntoItselfReadsTheOriginal) {
  CImage8 img(6, 1);
  for (int x = 0; x < 6; ++x) img.PixelSet(x, 0, uint8_t(x + 1));
  // Source and target overlap. Copying from left to right would read pixels already overwritten
  // and spread the first value, 1, along the row.
  ASSERT_TRUE(img.Blt(1, 0, &img, 0, 0, 5, 1));  // shift right by one
  for (int x = 1; x < 6; ++x) EXPECT_EQ(img.PixelGet(x, 0), x);

  CImage32 rows(1, 4);
  for (int y = 0; y < 4; ++y) rows.PixelSet(0, y, Rgba(y, 0, 0, 255));
  // The same hazard between rows: row 2 has to be read before row 1 is written over it.
  ASSERT_TRUE(rows.Blt(0, 1, &rows));  // shift down by one
  for (int y = 1; y < 4; ++y) EXPECT_EQ(rows.PixelGet(0, y).r, y - 1);
}

TEST(ImageDrawTest, MonochromeBlitAtBitOffsets) {
  CImage1 src(10, 2);
  src.Fill(0);
  for (int x = 0; x < 10; x += 3) src.PixelSet(x, 1, 1);
  CImage1 dst(20, 2);
  dst.Fill(1);
  // Source bit 0 lands on bit 5, so every source byte is split over two target bytes. The set
  // pixels 0, 3, 6 and 9 arrive at 5, 8, 11 and 14, and the ones around the target span must
  // survive.
  ASSERT_TRUE(dst.Blt(5, 0, &src, 0, 1, 10, 1));
  for (int x = 0; x < 20; ++x)
    EXPECT_EQ(dst.PixelGet(x, 0), (x < 5 || x >= 15) ? 1 : ((x - 5) % 3 == 0 ? 1 : 0)) << x;
  EXPECT_EQ(dst.PixelAddressY(0)[2].v & 0xF0, 0);  // spare bits of the last byte stay 0
}

TEST(ImageDrawTest, StretchBlitRepeatsPixels) {
  CImage32 src(2, 2);
  const TBpp32 px[4] = {kRed, kWhite, kBlack, Rgba(1, 2, 3, 255)};
  for (int i = 0; i < 4; ++i) src.PixelSet(i % 2, i / 2, px[i]);
  CImage32 dst(4, 4);
  ASSERT_TRUE(dst.BltStr(&src));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.PixelGet(x, y), px[(y / 2) * 2 + x / 2]) << x << "," << y;
  EXPECT_FALSE(dst.BltStr(4, 0, 2, 2, &src));
}

TEST(ImageDrawTest, MagnifiedStretchBlitWithOffsetKeepsTheLastColumnAndRow) {
  // At 256 × the sampling offset carries the last destination column and
  // row past the source's edge; they must still show the edge pixels.
  CImage32 src(2, 2);
  const TBpp32 px[4] = {kRed, kWhite, kBlack, Rgba(1, 2, 3, 255)};
  for (int i = 0; i < 4; ++i) src.PixelSet(i % 2, i / 2, px[i]);
  CImage32 dst(512, 512);
  // Clearing first lets a corner that the stretch fails to write show up as clear.
  dst.Fill(kClear);
  CBltInfo<TBpp32> info;
  info.offset = true;
  ASSERT_TRUE(dst.BltStr(&info, 0, 0, 512, 512, &src));
  for (const auto& [x, y] : {std::pair{0, 0}, {511, 0}, {0, 511}, {511, 511}})
    EXPECT_EQ(dst.PixelGet(x, y), px[(y / 256) * 2 + x / 256]) << x << "," << y;
}

}  // namespace
}  // namespace neet
