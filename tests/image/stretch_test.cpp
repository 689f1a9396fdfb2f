/*
 * Checks the image stretching functions for 32-bit, 8-bit and 1-bit sources, in plain and tiled
 * images. Small cases use means worked by hand, while larger ones are compared pixel by pixel with
 * AverageByDefinition, a direct and slow form of the area average, or with a second stretch that
 * must give the same image. Many destinations are first filled with a marker value, so that pixels
 * left unwritten, or written outside the rectangle, show up. The comparisons are exact, so the
 * rounding of the reference has to match that of the stretch.
 */
#include "engine/image/stretch.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/image/image_view.h"
#include "engine/image/tiled_image.h"
#include "tests/image/tiled_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/refusing_progress.h"

namespace neet {
namespace stretch_test {

using testing_tiles::CountTiles;
using testing_tiles::SamePixels;

// Its alpha of 4 and unequal colour bytes make an unwritten pixel stand out from the results the
// tests expect.
constexpr TBpp32 kMarker{1, 2, 3, 4};

// A pattern that differs from pixel to pixel.
TBpp32 PatternPixel(int x, int y) {
  // The colour bytes wrap at 256 through the casts. Alpha stays between 56 and 255, since the
  // remainder is at most 199, so the pattern has translucent pixels but no fully transparent one.
  return TBpp32{uint8_t(x * 7 + y * 3), uint8_t(x * 13 ^ y * 5), uint8_t(x + y * 11), uint8_t(255 - (x * y) % 200)};
}

CImage32 Pattern32(int w, int h) {
  CImage32 image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.PixelSet(x, y, PatternPixel(x, y));
  return image;
}

CImage32 Flat32(int w, int h, TBpp32 v) {
  CImage32 image(w, h);
  image.Fill(v);
  return image;
}

// The last entry is a value outside the named kinds; KindChoice expects it to average.
const TStretchType kAllKinds[] = {stretchNearest, stretchAverage, stretchReserved, stretchSixPoint,
                                  TStretchType(99)};

struct SizeCase {
  int srcW, srcH, dstW, dstH;
};
// Reduction, enlargement below and above two, equal sizes, and a reduction
// of 90000 pixels into one, whose 32-bit sums would overflow.
const SizeCase kSizes[] = {{100, 60, 33, 17}, {64, 64, 100, 90}, {10, 10, 35, 21}, {7, 5, 7, 5}, {300, 300, 1, 1}};

TEST(Stretch, FlatImageStaysFlat) {
  // In the 300 x 300 case the green sum alone is 200 * 255 * 90000 = 4,590,000,000, more than 32
  // bits hold. A wrapped sum would change the flat colour.
  const TBpp32 colour{10, 200, 77, 255};
  for (const SizeCase& s : kSizes) {
    for (TStretchType kind : kAllKinds) {
      SCOPED_TRACE(testing::Message() << s.srcW << "x" << s.srcH << " -> " << s.dstW << "x" << s.dstH
                                      << " kind " << int(kind));
      CImage32 src = Flat32(s.srcW, s.srcH, colour);
      CImage32 dst = Flat32(s.dstW, s.dstH, kMarker);
      ASSERT_TRUE(Stretch32(&dst, &src, 0, 0, s.dstW, s.dstH, kind, nullptr));
      EXPECT_TRUE(dst.IsFlat(colour));

      // The same through tiled sources and destinations of every depth.
      CImageTile32 tiled32;
      ASSERT_TRUE(tiled32.Copy(&src));
      CImageTile32 tiledDst;
      ASSERT_TRUE(tiledDst.Resize(s.dstW, s.dstH));
      ASSERT_TRUE(Stretch32(&tiledDst, &tiled32, 0, 0, s.dstW, s.dstH, kind, nullptr));
      // The plain result was just found flat, so it serves as the reference for the tiled one.
      ASSERT_TRUE(SamePixels(tiledDst, dst));

      CImageTile8 grey;
      ASSERT_TRUE(grey.Resize(s.srcW, s.srcH));
      ASSERT_TRUE(grey.Fill(TBpp8(255)));
      CImage8 greyDst(s.dstW, s.dstH);
      // The value 7 differs from the expected 255, so a pixel the stretch skips is noticed.
      greyDst.Fill(TBpp8(7));
      ASSERT_TRUE(Stretch8(&greyDst, &grey, 0, 0, s.dstW, s.dstH, kind, nullptr));
      EXPECT_TRUE(greyDst.IsFlat(TBpp8(255)));

      CImage1 ones(s.srcW, s.srcH);
      ones.Fill(true);
      CImageTile1 mono;
      ASSERT_TRUE(mono.Copy(&ones));
      // The destination still holds 255 from the 8-bit stretch. Without this refill the next check
      // would pass even if Stretch1to8 wrote nothing.
      greyDst.Fill(TBpp8(7));
      ASSERT_TRUE(Stretch1to8(&greyDst, &mono, 0, 0, s.dstW, s.dstH, kind, nullptr));
      EXPECT_TRUE(greyDst.IsFlat(TBpp8(255)));
    }
  }
  CImageViewWin32 view(40, 30), viewDst(25, 19);
  view.Fill(colour);
  ASSERT_TRUE(Stretch32(&viewDst, &view, 0, 0, 25, 19, stretchAverage, nullptr));
  EXPECT_TRUE(viewDst.IsFlat(colour));
}

// Values are taken row by row, so the vector must hold at least w * h entries, each from 0 to 255.
CImageTile8 Grey(int w, int h, const std::vector<int>& values) {
  CImageTile8 image;
  image.Resize(w, h);
  for (int i = 0; i < w * h; ++i) image.PixelSet(i % w, i / w, TBpp8(uint8_t(values[i])));
  return image;
}

TEST(Stretch, AveragesGiveKnownMeans) {
  struct Case {
    const char* what;
    int srcW, srcH;
    std::vector<int> src;
    int dstW, dstH;
    TStretchType kind;
    std::vector<int> expected;
  };
  // The first block is (0 + 100 + 20 + 40) / 4 = 40 and the second 390 / 4 = 97, rounded down. In
  // the thirds case the outer pixels weigh 255, which gives 255 * 128 / 383 = 85 and 255 * 127 /
  // 382 = 84. The six points sum to 450, and 450 / 6 = 75.
  const Case cases[] = {
      {"2x2 blocks", 4, 2, {0, 100, 200, 50, 20, 40, 60, 80}, 2, 1, stretchAverage, {40, 97}},
      // Destination pixels cover 1.5 source pixels: the middle one is split
      // 128 : 127 between them.
      {"thirds", 3, 1, {0, 255, 0}, 2, 1, stretchAverage, {85, 84}},
      {"six points", 3, 2, {0, 30, 60, 90, 120, 150}, 1, 1, stretchSixPoint, {75}},
      {"kind 2", 4, 2, {0, 100, 200, 50, 20, 40, 60, 80}, 2, 1, stretchReserved, {40, 97}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CImageTile8 src = Grey(c.srcW, c.srcH, c.src);
    CImage8 dst(c.dstW, c.dstH);
    ASSERT_TRUE(Stretch8(&dst, &src, 0, 0, c.dstW, c.dstH, c.kind, nullptr));
    for (int i = 0; i < c.dstW * c.dstH; ++i) EXPECT_EQ(int(dst.PixelGet(i % c.dstW, i / c.dstW)), c.expected[i]);
  }

  // Colour is weighted by alpha; alpha is the mean coverage.
  const TBpp32 red{0, 0, 255, 255}, blue{255, 0, 0, 255}, clear{90, 90, 90, 0};
  // Six points on a 2 x 2 block take the left pixels twice.
  struct ColourCase {
    TBpp32 p[4];
    TBpp32 average;
    TBpp32 sixPoint;
  };
  // One red pixel of four gives alpha 255 / 4 = 63, but six points count it twice, so 510 / 6 =
  // 85. With red and blue, six points see red twice and blue once: red 170, blue 85, alpha 765 / 6
  // = 127. The 90s of the clear pixels must not reach the result, and four clear pixels give all
  // zeros.
  const ColourCase colourCases[] = {
      {{red, clear, clear, clear}, TBpp32{0, 0, 255, 63}, TBpp32{0, 0, 255, 85}},
      {{red, blue, clear, clear}, TBpp32{127, 0, 127, 127}, TBpp32{85, 0, 170, 127}},
      {{clear, clear, clear, clear}, TBpp32{}, TBpp32{}},
  };
  for (const ColourCase& c : colourCases) {
    CImage32 src(2, 2), dst(1, 1);
    for (int i = 0; i < 4; ++i) src.PixelSet(i % 2, i / 2, c.p[i]);
    ASSERT_TRUE(Stretch32(&dst, &src, 0, 0, 1, 1, stretchAverage, nullptr));
    EXPECT_EQ(dst.PixelGet(0, 0), c.average);
    ASSERT_TRUE(Stretch32(&dst, &src, 0, 0, 1, 1, stretchSixPoint, nullptr));
    EXPECT_EQ(dst.PixelGet(0, 0), c.sixPoint);
  }

  // One set monochrome pixel of four.
  CImage1 bits(2, 2);
  bits.Fill(false);
  bits.PixelSet(1, 1, TBpp1(1));
  CImageTile1 mono;
  ASSERT_TRUE(mono.Copy(&bits));
  CImage8 grey(1, 1);
  ASSERT_TRUE(Stretch1to8(&grey, &mono, 0, 0, 1, 1, stretchAverage, nullptr));
  // A set bit counts as 255, so the mean is 255 / 4 = 63, rounded down.
  EXPECT_EQ(int(grey.PixelGet(0, 0)), 63);
}

// The area average by its definition: every source pixel from floor(j × sx)
// to floor((j + 1) × sx) (16.16) weighs its 8-bit column coverage times its
// row coverage / 255; pixels outside the source count with value 0.
TBpp32 AverageByDefinition(const CImage32& src, int j, int i, int64_t sx, int64_t sy) {
  // The cover of pixel j runs from fx0 to fx1 in 16.16. Going from 3 columns to 2 the step is
  // 98304: pixel 0 takes column 0 at 255 and column 1 at 128, and pixel 1 takes column 1 at 127
  // and column 2 at 255.
  const int64_t fx0 = j * sx, fx1 = fx0 + sx, fy0 = i * sy, fy1 = fy0 + sy;
  uint64_t W = 0, AW = 0, B = 0, G = 0, R = 0;
  for (int64_t y = fy0 >> 16; y <= fy1 >> 16; ++y)
    for (int64_t x = fx0 >> 16; x <= fx1 >> 16; ++x) {
      int cw = x == fx0 >> 16 ? 255 - int(fx0 >> 8 & 255) : 255;
      // This subtracts from the weight instead of setting it, because a cover can begin and end in
      // the same source pixel when enlarging. From 13 columns to 20 the step is 42598, so pixel 0
      // gets 255 - (255 - 166) = 166 from column 0.
      if (x == fx1 >> 16) cw -= 255 - int(fx1 >> 8 & 255);
      int rw = y == fy0 >> 16 ? 255 - int(fy0 >> 8 & 255) : 255;
      if (y == fy1 >> 16) rw -= 255 - int(fy1 >> 8 & 255);
      const uint32_t w = uint32_t(cw * rw / 255);
      // A cover that ends exactly on the right or bottom edge also visits the pixel just past it.
      // Its weight is then 255 - 255 = 0, so it adds nothing.
      const TBpp32 p = src.PixelGet(int(x), int(y));
      // The division rounds down for each pixel before the sums are taken. Moving it after the
      // sums would change low bits and break the exact comparisons.
      const uint32_t aw = p.a * w / 255;
      W += w;
      AW += aw;
      B += p.b * aw;
      G += p.g * aw;
      R += p.r * aw;
    }
  // With no alpha in the cover there is no weight to divide by, and the colour bytes of
  // transparent pixels are dropped.
  if (AW == 0) return TBpp32{};
  // Colours are divided by the alpha weight and alpha by the full weight, so transparent
  // neighbours thin a pixel without darkening it.
  return TBpp32{uint8_t(B / AW), uint8_t(G / AW), uint8_t(R / AW), uint8_t(AW * 255 / W)};
}

TEST(Stretch, AverageFollowsItsDefinition) {
  for (const SizeCase& s : {SizeCase{37, 29, 20, 20}, SizeCase{100, 61, 33, 17}, SizeCase{50, 50, 49, 26},
                            SizeCase{13, 11, 20, 15}, SizeCase{255, 3, 2, 2}}) {
    const CImage32 src = Pattern32(s.srcW, s.srcH);
    CImage32 dst = Flat32(s.dstW, s.dstH, kMarker);
    ASSERT_TRUE(Stretch32(&dst, &src, 0, 0, s.dstW, s.dstH, stretchAverage, nullptr));
    // The step is cut to 16.16 before it is multiplied by the pixel index: 37 / 20 becomes 121241,
    // not 121241.6. A reference that multiplied first would drift from the stretch along a row.
    const int64_t sx = int64_t(double(s.srcW) / s.dstW * 65536.0), sy = int64_t(double(s.srcH) / s.dstH * 65536.0);
    for (int i = 0; i < s.dstH; ++i)
      for (int j = 0; j < s.dstW; ++j)
        ASSERT_EQ(dst.PixelGet(j, i), AverageByDefinition(src, j, i, sx, sy)) << s.srcW << " " << j << "," << i;
  }
}

// Halving on both axes (the exact 2 : 1 path, also with a tail of fewer
// than eight pixels), sizes large enough to run on worker bands, and plain
// and tiled sources with transparent runs, all by the definition.
TEST(Stretch, HalvingAndBandedAveragesFollowTheDefinition) {
  Srand(31);
  for (const SizeCase& s : {SizeCase{64, 40, 32, 20}, SizeCase{46, 6, 23, 3}, SizeCase{2, 2, 1, 1},
                            SizeCase{1300, 820, 650, 410}, SizeCase{1000, 700, 730, 390}}) {
    CImage32 src(s.srcW, s.srcH);
    for (int y = 0; y < s.srcH; ++y)
      for (int x = 0; x < s.srcW;) {
        // Runs of 1 to 12 pixels are wholly transparent, wholly opaque or of random alpha. The
        // inner loop advances x and cuts the last run at the end of the row, which is why the
        // outer loop has no step of its own.
        const int style = Rand() % 3, run = 1 + Rand() % 12;
        for (int k = 0; k < run && x < s.srcW; ++k, ++x)
          src.PixelSet(x, y, TBpp32{uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand()),
                                    uint8_t(style == 0 ? 0 : style == 1 ? 255 : Rand() & 255)});
      }
    CImageTile32 tiled;
    ASSERT_TRUE(tiled.Copy(&src));
    CImage32 fromPlain = Flat32(s.dstW, s.dstH, kMarker), fromTiles = Flat32(s.dstW, s.dstH, kMarker);
    ASSERT_TRUE(Stretch32(&fromPlain, &src, 0, 0, s.dstW, s.dstH, stretchAverage, nullptr));
    ASSERT_TRUE(Stretch32(&fromTiles, &tiled, 0, 0, s.dstW, s.dstH, stretchAverage, nullptr));
    const int64_t sx = int64_t(double(s.srcW) / s.dstW * 65536.0), sy = int64_t(double(s.srcH) / s.dstH * 65536.0);
    for (int i = 0; i < s.dstH; ++i)
      for (int j = 0; j < s.dstW; ++j) {
        const TBpp32 want = AverageByDefinition(src, j, i, sx, sy);
        // Plain and tiled results are each held against the definition rather than against each
        // other, so an error they share is still found.
        ASSERT_EQ(fromPlain.PixelGet(j, i), want) << s.srcW << "x" << s.srcH << " at " << j << "," << i;
        ASSERT_EQ(fromTiles.PixelGet(j, i), want) << s.srcW << "x" << s.srcH << " at " << j << "," << i;
      }
  }
  // Grey halving: the mean of the block, rounded down.
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(4, 2));
  const uint8_t values[8] = {0, 3, 200, 255, 1, 0, 255, 254};
  for (int k = 0; k < 8; ++k) grey.PixelSet(k % 4, k / 4, TBpp8(values[k]));
  CImage8 half(2, 1);
  ASSERT_TRUE(Stretch8(&half, &grey, 0, 0, 2, 1, stretchAverage, nullptr));
  // The left block is 0, 3, 1, 0 with sum 4 and mean 1. The right block is 200, 255, 255, 254 with
  // sum 964 and mean 241.
  EXPECT_EQ(int(half.PixelGet(0, 0).v), 1);
  EXPECT_EQ(int(half.PixelGet(1, 0).v), 241);
}

TEST(Stretch, KindChoice) {
  // Kind 2 and unknown kinds average; enlargements by two or more are nearest.
  const CImage32 src = Pattern32(50, 40);
  auto run = [&](int w, int h, TStretchType kind) {
    CImage32 dst = Flat32(w, h, kMarker);
    EXPECT_TRUE(Stretch32(&dst, &src, 0, 0, w, h, kind, nullptr));
    return dst;
  };
  const CImage32 average = run(17, 13, stretchAverage);
  // Averaging must differ from nearest at this size, or the equalities below would not show which
  // of the two the other kinds use.
  EXPECT_FALSE(average.IsSame(run(17, 13, stretchNearest)));
  EXPECT_TRUE(average.IsSame(run(17, 13, stretchReserved)));
  EXPECT_TRUE(average.IsSame(run(17, 13, TStretchType(99))));
  for (TStretchType kind : kAllKinds) {
    // Doubling one axis is enough: 50 to 100 columns at unchanged height, then 40 to 80 rows at
    // unchanged width.
    EXPECT_TRUE(run(100, 40, kind).IsSame(run(100, 40, stretchNearest)));
    EXPECT_TRUE(run(50, 80, kind).IsSame(run(50, 80, stretchNearest)));
  }
}

// Source pixel x carries the number x / 2 in its colour bytes, so every kind
// of a reduction to half width gives destination pixel j the number j.
TBpp32 Numbered(int n) { return TBpp32{uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), 255}; }

// Destination column j covers source columns 2j and 2j + 1, and both carry j, so the three kinds
// must agree. Column 19999 must read back as the bytes 31, 78 and 0. A failed assertion leaves
// only this function, not the test that called it.
template <class Source>
void CheckWideReduction(Source* src) {
  constexpr int kWidth = 20000;
  for (TStretchType kind : {stretchNearest, stretchAverage, stretchSixPoint}) {
    CImage32 dst = Flat32(kWidth, 1, kMarker);
    ASSERT_TRUE(Stretch32(&dst, src, 0, 0, kWidth, 1, kind, nullptr));
    for (int j = 0; j < kWidth; ++j)
      ASSERT_EQ(dst.PixelGet(j, 0), Numbered(j)) << "kind " << int(kind) << " column " << j;
  }
}

TEST(Stretch, SourcesWiderThan32768Map) {
  // From source column 32768 on, a 16.16 position reaches 2147483648 and no longer fits a signed
  // 32-bit integer. Halving 40000 columns passes that point at destination column 16384.
  CImage32 plain(40000, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 40000; ++x) plain.PixelSet(x, y, Numbered(x / 2));
  CheckWideReduction(&plain);
  CImageTile32 tiled;
  ASSERT_TRUE(tiled.Copy(&plain));
  CheckWideReduction(&tiled);
}

TEST(Stretch, RectangleIsClippedAndTheRestUntouched) {
  const CImage32 src = Pattern32(37, 29);
  CImage32 whole = Flat32(20, 20, kMarker);
  ASSERT_TRUE(Stretch32(&whole, &src, 0, 0, 20, 20, stretchAverage, nullptr));
  struct Rect {
    int x, y, w, h;
  };
  // The rectangle selects which pixels are written and does not change the scale, so a written
  // pixel equals the one at the same place in the whole stretch. The first rectangle is cut to
  // columns 0 to 4 and rows 15 to 19. The last has a negative width: the call still returns true
  // and the markers all stay.
  for (const Rect r : {Rect{-5, 15, 10, 10}, Rect{12, -3, 30, 6}, Rect{3, 4, 5, 6}, Rect{5, 5, -3, 4}}) {
    CImage32 part = Flat32(20, 20, kMarker);
    ASSERT_TRUE(Stretch32(&part, &src, r.x, r.y, r.w, r.h, stretchAverage, nullptr));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        ASSERT_EQ(part.PixelGet(x, y), inside ? whole.PixelGet(x, y) : kMarker) << x << "," << y;
      }
  }
}

TEST(Stretch, TransparentResultsCreateNoTiles) {
  // Transparent pixels with colour bytes average to all-zero pixels.
  CImage32 clear = Flat32(300, 200, TBpp32{50, 60, 70, 0});
  CImageTile32 src;
  ASSERT_TRUE(src.Copy(&clear));
  for (TStretchType kind : {stretchAverage, stretchSixPoint}) {
    CImageTile32 dst;
    ASSERT_TRUE(dst.Resize(250, 150));
    ASSERT_TRUE(Stretch32(&dst, &src, 0, 0, 250, 150, kind, nullptr));
    // A count of zero means that neither Resize nor writing all-zero pixels created a tile.
    EXPECT_EQ(CountTiles(dst), 0);
  }
  CImageTile8 empty, greyDst;
  // The source is sized but never drawn on, so it reads as zeros, and here all the kinds must
  // leave the destination without tiles.
  ASSERT_TRUE(empty.Resize(500, 400));
  ASSERT_TRUE(greyDst.Resize(260, 300));
  for (TStretchType kind : kAllKinds) {
    ASSERT_TRUE(Stretch8(&greyDst, &empty, 0, 0, 260, 300, kind, nullptr));
    EXPECT_EQ(CountTiles(greyDst), 0);
  }
}

// A sparse tiled source gives the same average as the same pixels with every
// tile present (missing tiles are added as weight without being read): tiles
// present at random, drawn ones partly transparent, rectangles clipped, and
// reductions whose covers start and end inside tiles and span several.
template <class Tile, class Dst, class Draw, class Run>
void CheckSparseAgainstDense(Draw draw, Run run) {
  // Both images receive the same draws at the same places and differ only in which tiles exist, so
  // any difference in the results comes from the handling of missing tiles.
  Srand(77);
  for (const SizeCase& s : {SizeCase{1000, 700, 33, 17}, SizeCase{700, 900, 300, 410}, SizeCase{2000, 300, 40, 6},
                            SizeCase{513, 257, 7, 3}}) {
    Tile sparse, dense;
    ASSERT_TRUE(sparse.Resize(s.srcW, s.srcH));
    ASSERT_TRUE(dense.Resize(s.srcW, s.srcH));
    for (int r = 0; r < sparse.TilesDown(); ++r)
      for (int c = 0; c < sparse.TilesAcross(); ++c) {
        ASSERT_TRUE(dense.TileAlloc(c, r));
        // About one tile in three is drawn on. The rest stay missing in the sparse image and
        // present but empty in the dense one.
        if (Rand() % 3 != 0) continue;
        // At most 300 of a tile's 128 * 128 = 16384 pixels are set, so present tiles are mostly
        // zeros too.
        for (int k = 0; k < 300; ++k) {
          const int x = c * 128 + Rand() % 128, y = r * 128 + Rand() % 128;
          draw(sparse, x, y);
          draw(dense, x, y);
        }
        // A tile that holds only zeros still counts as present.
        ASSERT_TRUE(sparse.TileAlloc(c, r));
      }
    // Guards the test itself: if the random choice had filled all tiles, the two sources would be
    // alike and the comparison would show nothing.
    ASSERT_LT(CountTiles(sparse), CountTiles(dense));
    Dst fromSparse(s.dstW, s.dstH), fromDense(s.dstW, s.dstH);
    // The first rectangle writes the whole image and the second only a part. The destinations are
    // not cleared between them, so pixels outside the second keep the first result in both. For
    // the 7 x 3 size the second asks for rows 1 to 3, of which only 1 and 2 exist.
    for (const auto& rect : {std::array<int, 4>{0, 0, s.dstW, s.dstH}, std::array<int, 4>{2, 1, s.dstW / 2, 3}}) {
      ASSERT_TRUE(run(&fromSparse, &sparse, rect));
      ASSERT_TRUE(run(&fromDense, &dense, rect));
      for (int i = 0; i < s.dstH; ++i)
        for (int j = 0; j < s.dstW; ++j)
          ASSERT_EQ(fromSparse.PixelGet(j, i), fromDense.PixelGet(j, i)) << s.srcW << "x" << s.srcH << " at " << j
                                                                          << "," << i;
    }
  }
}

TEST(Stretch, SparseTilesAverageAsDenseOnes) {
  CheckSparseAgainstDense<CImageTile32, CImage32>(
      [](CImageTile32& t, int x, int y) {
        const TBpp32 p = PatternPixel(x, y);
        // Pixels where x and y differ in parity are opaque with blue and red exchanged, and the
        // others keep the pattern's own alpha, so opaque and translucent pixels mix in one cover.
        t.PixelSet(x, y, (x ^ y) & 1 ? TBpp32{p.b, p.g, p.r, 255} : p);
      },
      [](CImage32* d, const CImageTile32* s, std::array<int, 4> r) {
        return Stretch32(d, s, r[0], r[1], r[2], r[3], stretchAverage, nullptr);
      });
  CheckSparseAgainstDense<CImageTile8, CImage8>(
      [](CImageTile8& t, int x, int y) { t.PixelSet(x, y, TBpp8(uint8_t(x * 7 + y * 3))); },
      [](CImage8* d, const CImageTile8* s, std::array<int, 4> r) {
        return Stretch8(d, s, r[0], r[1], r[2], r[3], stretchAverage, nullptr);
      });
  CheckSparseAgainstDense<CImageTile1, CImage8>(
      [](CImageTile1& t, int x, int y) { t.PixelSet(x, y, TBpp1(1)); },
      [](CImage8* d, const CImageTile1* s, std::array<int, 4> r) {
        return Stretch1to8(d, s, r[0], r[1], r[2], r[3], stretchAverage, nullptr);
      });
}

TEST(Stretch, MonochromeNearest) {
  CImage1 bits(9, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) bits.PixelSet(x, y, TBpp1((x * 3 + y) % 4 == 0));
  CImageTile1 src;
  ASSERT_TRUE(src.Copy(&bits));
  CImageTile1 dst;
  ASSERT_TRUE(dst.Resize(18, 14));
  ASSERT_TRUE(Stretch1(&dst, &src, 0, 0, 18, 14, nullptr));
  CImage8 grey(18, 14);
  // Twice the size on both axes counts as an enlargement by two, so even the averaging kind picks
  // single pixels, and the grey result holds just 0 and 255.
  ASSERT_TRUE(Stretch1to8(&grey, &src, 0, 0, 18, 14, stretchAverage, nullptr));
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 18; ++x) {
      // At exactly twice the size, destination columns 2k and 2k + 1 both come from source column
      // k, and rows work the same way.
      ASSERT_EQ(int(dst.PixelGet(x, y)), int(bits.PixelGet(x / 2, y / 2)));
      ASSERT_EQ(int(grey.PixelGet(x, y)), bits.PixelGet(x / 2, y / 2) ? 255 : 0);
    }
}

using testing_support::RefusingProgress;

TEST(Stretch, ReportsEveryRowAndDoesNotStop) {
  testing_support::FakeClock clock;
  // The members of RefusingProgress are static and outlive this test, so the clock is attached and
  // the counter reset before the stretch that reports.
  RefusingProgress::clock = &clock;
  RefusingProgress::reports = 0;
  const CImage32 src = Pattern32(40, 30);
  CImage32 quiet = Flat32(20, 15, kMarker), reported = Flat32(20, 15, kMarker);
  ASSERT_TRUE(Stretch32(&quiet, &src, 0, 0, 20, 15, stretchAverage, nullptr));
  ASSERT_TRUE(Stretch32(&reported, &src, 0, 0, 20, 15, stretchAverage, &RefusingProgress::Callback));
  // One report comes for each of the 15 destination rows, not for the 30 source rows. The quiet
  // stretch passed no callback and so added none.
  EXPECT_EQ(RefusingProgress::reports, 15);
  EXPECT_TRUE(reported.IsSame(quiet));
  // The clock is a local of this test, so the static pointer must be cleared before it goes out of
  // scope.
  RefusingProgress::clock = nullptr;
}

}  // namespace
}  // namespace neet
