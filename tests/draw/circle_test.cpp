/*
 * Checks the circle fills for 32-bit, 8-bit and 1-bit images by reaching the same pixels in two
 * ways: threaded bands against a single-threaded fill, bulk runs against a masked fill, and fast
 * fills against loops that decide each pixel alone. As a fill blends with what is already there,
 * both images are first prepared alike. Other tests check return values, areas and hand-worked
 * pixels. A test that turns on dither calls DitherTableUpdate before its first fill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "engine/draw/circle_fill.h"
#include "engine/draw/circle_plain.h"
#include "engine/draw/circle_threads.h"
#include "engine/draw/dab_span.h"
#include "engine/draw/dither_table.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {
namespace {

constexpr int kW = 520, kH = 400;

// A destination with content in its left part, so that blends matter.
void Prepare(CImageTile32& img) {
  // Columns 0 to 259 get a translucent colour and rows 200 to 259 an opaque one over the full
  // width, so a disc can meet empty, translucent and opaque ground at once.
  ASSERT_TRUE(img.Resize(kW, kH));
  const CFillInfo<TBpp32> fill{0, 255, TBpp32{40, 90, 160, 140}};
  img.Fill(&fill, 0, 0, 260, kH);
  const CFillInfo<TBpp32> opaque{0, 255, TBpp32{200, 10, 60, 255}};
  img.Fill(&opaque, 0, 200, kW, 60);
}
void Prepare(CImageTile8& img) {
  ASSERT_TRUE(img.Resize(kW, kH));
  const CFillInfo<TBpp8> fill{0, 255, TBpp8(90)};
  img.Fill(&fill, 0, 0, 260, kH);
}
void Prepare(CImageTile1& img) {
  ASSERT_TRUE(img.Resize(kW, kH));
  const CFillInfo<TBpp1> fill{0, 255, TBpp1(1)};
  img.Fill(&fill, 0, 0, 260, kH);
}

// A mask with a gradient, a hole (a missing tile) and an offset of (7, -3).
void PrepareMask(CImageTile8& mask) {
  ASSERT_TRUE(mask.Resize(kW + 20, kH + 20));
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x)
      if (x / 128 != 2 || y / 128 != 1) mask.PixelSet(x, y, TBpp8(uint8_t((x * 3 + y) & 255)));
}

// Compares the area kW × kH, not the size of the images given, so both have to come from Prepare.
template <class T>
void ExpectSamePixels(const T& a, const T& b) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_TRUE(a.PixelGet(x, y) == b.PixelGet(x, y)) << x << "," << y;
}

// Pixels and which tiles exist.
template <class T>
void ExpectSameImage(const T& a, const T& b) {
  for (int row = 0; row < a.TilesDown(); ++row)
    for (int column = 0; column < a.TilesAcross(); ++column)
      ASSERT_EQ(a.TileGet(column, row) != nullptr, b.TileGet(column, row) != nullptr) << "tile " << column << "," << row;
  ExpectSamePixels(a, b);
}

// Draws each circle once with the given single-threaded fill and then with FillCircleBands for
// several worker counts, and demands the same pixels. Tile is named by the caller, while Pixel and
// Single follow from the arguments.
template <class Tile, class Pixel, class Single>
void CheckThreadedEqualsSingle(const CCircleInfo<Pixel>& info, Single single, bool withMask) {
  CImageTile8 mask;
  if (withMask) PrepareMask(mask);
  const CImageTile8* m = withMask ? &mask : nullptr;
  struct Circle {
    double x, y, r;
  };
  // The first disc lies wholly inside the image, the second is cut by the top and right edges,
  // since 470.6 + 188.9 is 659.5, and the third, with a radius of exactly 100, by the bottom.
  for (const Circle c : {Circle{300.3, 180.7, 150.2}, Circle{470.6, 40.2, 188.9}, Circle{100.5, 390.25, 100.0}}) {
    Tile expected;
    Prepare(expected);
    ASSERT_TRUE(single(&expected, m, 7, -3, c.x, c.y, c.r, &info));
    // FillCircleBands takes the worker count as an argument, so the test fixes the split itself; a
    // single worker must match too. The fill blends, so every count starts from a freshly prepared
    // image.
    for (int workers : {1, 3, 8}) {
      SCOPED_TRACE(testing::Message() << "radius " << c.r << ", workers " << workers);
      Tile threaded;
      Prepare(threaded);
      ASSERT_TRUE(circle_detail::FillCircleBands(workers, &threaded, m, 7, -3, c.x, c.y, c.r, &info));
      ExpectSamePixels(threaded, expected);
    }
  }
}

TEST(CircleThreads, ThreadedFillsEqualSingleThreadedOnes) {
  DitherTableUpdate();
  struct Options {
    const char* name;
    bool antiAlias, fade, dither, blendAlpha, above, accumulate, mask;
  };
  // Each row changes one setting of the plain row, except the one that joins accumulation with
  // fade. Below, blendAlpha goes to the 32-bit fill alone, above and accumulate to the 8-bit one,
  // and antiAlias to both.
  const Options table[] = {
      {"plain", true, false, false, true, false, false, false},
      {"hard edge", false, false, false, true, false, false, false},
      {"fade", true, true, false, true, false, false, false},
      {"dither", true, false, true, true, false, false, false},
      {"keep alpha", true, false, false, false, false, false, false},
      {"raise only", true, false, false, true, true, false, false},
      {"accumulate, fade", true, true, false, true, false, true, false},
      {"mask", true, false, false, true, false, false, true},
  };
  for (const Options& o : table) {
    SCOPED_TRACE(o.name);
    CCircleInfo<TBpp32> c32;
    CCircleInfo<TBpp8> c8;
    CCircleInfo<TBpp1> c1;
    c32.color = TBpp32{250, 200, 20, 230};
    c8.color = TBpp8(220);
    c1.color = TBpp1(0);
    c32.alpha = c8.alpha = c1.alpha = 180;
    c32.antiAlias = c8.antiAlias = o.antiAlias;
    c32.fade = c8.fade = c1.fade = o.fade;
    c32.fadePower = c8.fadePower = c1.fadePower = 2.5;
    c32.dither = c8.dither = c1.dither = o.dither;
    c32.blendAlpha = o.blendAlpha;
    c8.above = o.above;
    c8.accumulate = o.accumulate;
    CheckThreadedEqualsSingle<CImageTile32>(c32, FillCircleAA32, o.mask);
    CheckThreadedEqualsSingle<CImageTile8>(c8, FillCircleAA8, o.mask);
    // FillCircle1 is overloaded for plain and tiled images, and Single cannot be deduced from an
    // overloaded name, so the cast picks the tiled one.
    CheckThreadedEqualsSingle<CImageTile1>(
        c1,
        static_cast<bool (*)(CImageTile1*, const CImageTile8*, int, int, double, double, double,
                             const CCircleInfo<TBpp1>*)>(FillCircle1),
        o.mask);
  }
}

// Interior runs are written in bulk and the columns no corner reaches are
// passed over; a mask of 255 everywhere forces the per-pixel path, which
// must give the same pixels and create the same tiles.
TEST(CircleFill, InteriorRunsMatchThePerPixelPath) {
  CImageTile8 opaqueMask;
  ASSERT_TRUE(opaqueMask.Resize(kW, kH));
  ASSERT_TRUE(opaqueMask.Fill(TBpp8(255)));
  struct Circle {
    double x, y, r;
  };
  // Radius 3.01 is just above 3, up to which DabByDefinition samples every pixel. Other discs hang
  // over the image's edges, fit inside one tile (64 ± 63.9) or touch the four tiles that meet at
  // (256, 128).
  for (const Circle c : {Circle{3.2, 5.7, 3.01}, Circle{-20.6, 130.3, 77.7}, Circle{250.5, 200.5, 128.0},
                         Circle{517.9, 399.1, 140.2}, Circle{64.0, 64.0, 63.9}, Circle{255.3, 127.6, 5.0},
                         Circle{130.9, 250.37, 20.0}, Circle{300.1, 190.2, 60.0}, Circle{383.5, 300.5, 4.2}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.r);
    for (bool antiAlias : {true, false}) {
      CCircleInfo<TBpp32> c32;
      c32.color = TBpp32{1, 2, 250, 200};
      c32.alpha = 170;
      c32.antiAlias = antiAlias;
      CImageTile32 a32, b32;
      Prepare(a32);
      Prepare(b32);
      ASSERT_TRUE(FillCircleAA32(&a32, nullptr, 0, 0, c.x, c.y, c.r, &c32));
      ASSERT_TRUE(FillCircleAA32(&b32, &opaqueMask, 0, 0, c.x, c.y, c.r, &c32));
      ExpectSameImage(a32, b32);
      for (bool above : {false, true}) {
        CCircleInfo<TBpp8> c8;
        c8.color = TBpp8(230);
        c8.alpha = 200;
        c8.antiAlias = antiAlias;
        c8.accumulate = !antiAlias;
        c8.above = above;
        CImageTile8 a8, b8;
        Prepare(a8);
        Prepare(b8);
        ASSERT_TRUE(FillCircleAA8(&a8, nullptr, 0, 0, c.x, c.y, c.r, &c8));
        ASSERT_TRUE(FillCircleAA8(&b8, &opaqueMask, 0, 0, c.x, c.y, c.r, &c8));
        ExpectSameImage(a8, b8);
      }
      CCircleInfo<TBpp1> c1;
      c1.color = TBpp1(antiAlias ? 0 : 1);
      CImageTile1 a1, b1;
      Prepare(a1);
      Prepare(b1);
      ASSERT_TRUE(FillCircle1(&a1, nullptr, 0, 0, c.x, c.y, c.r, &c1));
      ASSERT_TRUE(FillCircle1(&b1, &opaqueMask, 0, 0, c.x, c.y, c.r, &c1));
      ExpectSameImage(a1, b1);
    }
  }
}

// The documented rule pixel by pixel (corner class, sample grid, strength
// alpha × coverage / 255, then the pixel write), which the fill's runs,
// passed-over columns and gathered edge writes must reproduce.
void DabByDefinition(CImageTile32& img, double x, double y, double r, const CCircleInfo<TBpp32>& info) {
  TClipFillInfo clip;
  ASSERT_TRUE(circle_detail::CircleBox(img.Width(), img.Height(), x, y, r, clip));
  const auto grid = circle_detail::TSampleGrid::Of(info, x, y, r);
  // Positions are whole eighths of a pixel, cut towards zero: for centre x 255.3, cx8 is 2042, and
  // pixel 255 starts at 2040 − 2042 = −2. Rounding instead could move a pixel into another class.
  const int64_t cx8 = int64_t(8 * x), cy8 = int64_t(8 * y), r8 = int64_t(8 * r);
  // The inner limit lies 2 pixels inside the rim: at radius 5 it is 24 eighths against 40. Up to
  // radius 2 it is held at 0, as squaring a negative value would give a false limit.
  const int64_t in8 = r - 2 > 0 ? int64_t(8 * (r - 2)) : 0;
  for (int j = clip.y; j < clip.y + clip.h; ++j)
    for (int i = clip.x; i < clip.x + clip.w; ++i) {
      using circle_detail::TCover;
      // Up to radius 3 each pixel of the box goes through the sample grid; above that, just those
      // pixels that the corner class leaves undecided.
      const TCover cover =
          r <= 3 ? TCover::sample : circle_detail::CornerClass(8 * i - cx8, 8 * j - cy8, 8, r8 * r8, in8 * in8);
      if (cover == TCover::none) continue;
      int m = info.alpha;
      if (cover == TCover::sample) {
        int coverage = grid.Coverage(i, j);
        if (!info.antiAlias) {
          if (coverage < 128) continue;
          coverage = 255;
        }
        // The division truncates: strength 200 at coverage 128 gives 25600 / 255 = 100, and
        // strength 13 at coverage 19 gives 247 / 255 = 0, which is then skipped.
        m = m * coverage / 255;
      }
      if (m <= 0) continue;
      TBpp32 p = img.PixelGet(i, j);
      DabPixel32(&p, info.color, m);
      img.PixelSet(i, j, p);
    }
}

TEST(CircleFill, PenDabsFollowThePixelRule) {
  struct Circle {
    double x, y, r;
  };
  for (const Circle c : {Circle{255.3, 127.6, 5.0}, Circle{130.9, 250.37, 20.0}, Circle{300.1, 190.2, 60.0},
                         Circle{383.5, 300.5, 4.2}, Circle{20.2, 30.7, 2.5}, Circle{260.4, 128.6, 99.3}}) {
    for (const auto& [colour, alpha, antiAlias] :
         {std::tuple{TBpp32{30, 60, 90, 255}, 200, true}, std::tuple{TBpp32{30, 60, 90, 255}, 255, true},
          std::tuple{TBpp32{1, 2, 250, 130}, 255, false}, std::tuple{TBpp32{90, 60, 30, 77}, 13, true}}) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.r << " alpha " << alpha);
      // DabByDefinition knows neither fade, dither nor accumulation, so no such option is set
      // here.
      CCircleInfo<TBpp32> info;
      info.color = colour;
      info.alpha = uint8_t(alpha);
      info.antiAlias = antiAlias;
      CImageTile32 got, want;
      Prepare(got);
      Prepare(want);
      ASSERT_TRUE(FillCircleAA32(&got, nullptr, 0, 0, c.x, c.y, c.r, &info));
      DabByDefinition(want, c.x, c.y, c.r, info);
      ExpectSamePixels(got, want);
    }
  }
}

// The per-row table of edge samples counts exactly what the sample grid
// counts, for every grid and step, at random offsets and at pixels that the
// edge of a sample row crosses (left, right and across the centre), with
// rows above, below and across the centre.
TEST(CircleFill, EdgeRowsCountAsTheSampleGrid) {
  // The fixed seed brings a failing case back on each run. The shift drops the low bits, which
  // repeat after short periods in a generator modulo 2^64, and leaves 31 bits, which fit an int.
  uint64_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return int((seed >> 33) % uint64_t(n));
  };
  for (int subDiv : {1, 2, 3, 5, 8, 16, 20, 64})
    for (int stepX : {1, 2, 3})
      for (int stepY : {1, 2}) {
        for (int n = 0; n < 400; ++n) {
          // Lengths are in sample steps, subDiv to the pixel, so radii reach the 2000 pixels that
          // the fills accept at most.
          const int64_t radius = 1 + next(2000 * subDiv);
          // Runs from −radius − subDiv to radius + subDiv − 1, so rows up to a pixel beyond the
          // circle are tried as well.
          const int64_t dy = next(int(2 * radius + 2 * subDiv)) - radius - subDiv;
          circle_detail::CEdgeRows rows;
          rows.Prepare(dy, subDiv, stepX, stepY, radius * radius);
          ASSERT_TRUE(rows.Ready());
          // Half the chord of the row, from edge² = radius² − dy²; a row that misses the circle
          // gets 0 instead of the root of a negative number.
          const int64_t rest = radius * radius - dy * dy;
          const int64_t edge = rest > 0 ? circle_detail::RootBelow(rest) : 0;
          for (int k = 0; k < 16; ++k) {
            // Eight offsets fall anywhere across the row, six near the rim and two about the
            // centre. Near the rim, odd k takes the right side and even k the left; for subDiv 8
            // the shift is −16 to 7, so a pixel 8 wide may end before the edge, straddle it or
            // start after it.
            const int64_t dx = k < 8    ? next(int(2 * radius + 2 * subDiv)) - radius - subDiv
                               : k < 14 ? (k % 2 ? edge : -edge) + next(3 * subDiv) - 2 * subDiv
                                        : next(2 * subDiv) - subDiv;
            ASSERT_EQ(rows.Coverage(dx), circle_detail::SampleCoverage(dx, dy, subDiv, stepX, stepY, radius * radius))
                << "grid " << subDiv << " steps " << stepX << "," << stepY << " r " << radius << " at " << dx << ","
                << dy;
          }
        }
      }
}

TEST(CircleThreads, AutomaticFillSwitchesAtRadius100) {
  CCircleInfo<TBpp8> info;
  info.color = TBpp8(255);
  for (double r : {99.99, 100.0}) {
    CImageTile8 automatic, single;
    Prepare(automatic);
    Prepare(single);
    ASSERT_TRUE(FillCircleAA8_Auto(&automatic, nullptr, 0, 0, 200.5, 150.5, r, &info));
    ASSERT_TRUE(FillCircleAA8(&single, nullptr, 0, 0, 200.5, 150.5, r, &info));
    ExpectSamePixels(automatic, single);
  }
  CImageTile8 img;
  Prepare(img);
  EXPECT_FALSE(FillCircleAA8_MT(&img, nullptr, 0, 0, -500, 150, 300, &info));
}

TEST(CircleFill, RadiusRangeAndPlacement) {
  struct Case {
    double x, y, r;
    bool result;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 2000 itself is allowed. NaN compares false with every number, so a test such as r <= 0 || r >
  // 2000 would let it through. At x = −50 a radius of 20 ends at −30 and misses, while at −10 it
  // reaches column 9. The centre 1e12 does not fit an int and has to be refused before a
  // conversion to one.
  const Case cases[] = {
      {100, 100, 2000.0, true}, {100, 100, 2000.0001, false}, {100, 100, 0.0, false},
      {100, 100, -3.0, false},  {100, 100, nan, false},       {nan, 100, 5.0, false},
      {-50, 100, 20.0, false},  {-10, 100, 20.0, true},       {1e12, 100, 20.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.r);
    CCircleInfo<TBpp8> info;
    info.color = TBpp8(255);
    CImageTile8 tiled;
    ASSERT_TRUE(tiled.Resize(200, 200));
    EXPECT_EQ(FillCircleAA8(&tiled, nullptr, 0, 0, c.x, c.y, c.r, &info), c.result);
    EXPECT_EQ(FillCircle8Fast_Test(&tiled, c.x, c.y, c.r, &info), c.result);
    CImage8 plain(200, 200);
    EXPECT_EQ(FillCircleAA(&plain, c.x, c.y, c.r, &info), c.result);
  }
}

TEST(CircleFill, AntiAliasedCoverageSumsToArea) {
  for (double r : {2.6, 9.3, 37.3, 150.7}) {
    SCOPED_TRACE(r);
    CCircleInfo<TBpp8> info;
    info.color = TBpp8(255);
    CImageTile8 tiled;
    ASSERT_TRUE(tiled.Resize(400, 400));
    // Even the largest disc stays inside the image on all sides, so nothing is cut off and the sum
    // can be held against the full area.
    ASSERT_TRUE(FillCircleAA8_Auto(&tiled, nullptr, 0, 0, 200.2, 190.7, r, &info));
    CImage8 plain(400, 400);
    plain.Fill(TBpp8(0));
    ASSERT_TRUE(FillCircleAA(&plain, 200.2, 190.7, r, &info));
    double tileSum = 0, plainSum = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) {
        tileSum += tiled.PixelGet(x, y).v / 255.0;
        plainSum += plain.PixelGet(x, y).v / 255.0;
      }
    const double area = M_PI * r * r;
    // The 5 × 5 edge samples quantise the coverage to 1/25 per edge pixel.
    const double tolerance = 0.02 * area + 0.25 * 2 * M_PI * r / 5;
    // At radius 2.6 the tolerance is 0.42 + 0.82 = 1.24 for an area of 21.2; at 150.7 it is about
    // 1474 for 71347.
    EXPECT_NEAR(tileSum, area, tolerance);
    EXPECT_NEAR(plainSum, area, tolerance);
  }
}

TEST(CircleFill, EightBitModes) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(64, 64));
  const CFillInfo<TBpp8> grey{0, 255, TBpp8(128)};
  img.Fill(&grey, 0, 0, 64, 64);
  CCircleInfo<TBpp8> info;
  info.color = TBpp8(255);
  info.alpha = 128;
  info.accumulate = true;
  ASSERT_TRUE(FillCircleAA8(&img, nullptr, 0, 0, 32, 32, 10, &info));
  // The centre is fully covered, so strength 128 moves 128 towards 255 by 127 × 128 / 255 = 63,
  // giving 191.
  EXPECT_EQ(img.PixelGet(32, 32).v, 191);

  // Raise-only: target 100 raises 50 and never lowers 200.
  img.PixelSet(30, 30, TBpp8(50));
  img.PixelSet(31, 30, TBpp8(200));
  // A fresh object drops accumulate from the step before, while the image is kept, so (32, 32)
  // still holds 191. The target is 200 × 128 / 255 = 100.
  info = CCircleInfo<TBpp8>();
  info.color = TBpp8(200);
  info.alpha = 128;
  info.above = true;
  ASSERT_TRUE(FillCircleAA8(&img, nullptr, 0, 0, 32, 32, 10, &info));
  EXPECT_EQ(img.PixelGet(30, 30).v, 100);
  EXPECT_EQ(img.PixelGet(31, 30).v, 200);
  EXPECT_EQ(img.PixelGet(32, 32).v, 191);  // above the target already

  // Mask 0 leaves the pixel, 255 keeps the strength, 128 scales it.
  CImageTile8 clean, mask;
  ASSERT_TRUE(clean.Resize(64, 64));
  ASSERT_TRUE(mask.Resize(64, 64));
  // Columns 29 to 31 lie well within radius 10, so coverage is full and the mask alone sets the
  // value. Column 29 of the mask is never written and reads 0.
  mask.PixelSet(30, 32, TBpp8(255));
  mask.PixelSet(31, 32, TBpp8(128));
  info = CCircleInfo<TBpp8>();
  info.color = TBpp8(255);
  ASSERT_TRUE(FillCircleAA8(&clean, &mask, 0, 0, 32, 32, 10, &info));
  EXPECT_EQ(clean.PixelGet(29, 32).v, 0);
  EXPECT_EQ(clean.PixelGet(30, 32).v, 255);
  EXPECT_EQ(clean.PixelGet(31, 32).v, 128);
}

TEST(CircleFill, HardEdgeAndDitherGiveWholeStrengthOnly) {
  DitherTableUpdate();
  CCircleInfo<TBpp8> hard;
  hard.color = TBpp8(255);
  hard.antiAlias = false;
  CCircleInfo<TBpp8> dithered;
  dithered.color = TBpp8(200);
  dithered.alpha = 100;
  dithered.dither = true;
  for (const auto* info : {&hard, &dithered}) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(128, 128));
    ASSERT_TRUE(FillCircleAA8(&img, nullptr, 0, 0, 64.3, 60.6, 40.4, info));
    int inked = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const int v = img.PixelGet(x, y).v;
        // Strength 100 must decide how many pixels get the colour, not how strong it is, so a
        // value other than 0 and 200 fails.
        ASSERT_TRUE(v == 0 || v == info->color.v) << x << "," << y << " " << v;
        inked += v != 0;
      }
    // Dithering at strength 100 inks about 101 / 256 of the disc.
    const double disc = M_PI * 40.4 * 40.4;
    // The disc of radius 40.4 has about 5128 pixels, so dithering should ink about 2023; the
    // margin for both is 256.
    EXPECT_NEAR(inked, info->dither ? disc * 101 / 256 : disc, disc * 0.05);
  }
}

TEST(CircleFill, ZeroStrengthAndDegenerateGridsDrawNothingWrong) {
  DitherTableUpdate();
  // Strength 0 with dither inks nothing (the table's zeros included).
  CCircleInfo<TBpp8> none;
  none.color = TBpp8(255);
  none.alpha = 0;
  none.dither = true;
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(300, 300));
  ASSERT_TRUE(FillCircleAA8(&img, nullptr, 0, 0, 150, 150, 140, &none));
  EXPECT_TRUE(img.AllocatedRectDetail().IsNull());
  // A sample grid of 0 counts as 1: the fill ends and draws the disc.
  CCircleInfo<TBpp8> grid;
  grid.color = TBpp8(255);
  // A step of 0 would never advance a loop, so the zeros have to be replaced before use. Radius
  // 2.5 makes the fill sample every pixel and so use the grid.
  grid.subDiv = 0;
  grid.stepX = grid.stepY = 0;
  ASSERT_TRUE(FillCircleAA8(&img, nullptr, 0, 0, 150, 150, 2.5, &grid));
  CImage8 plain(300, 300);
  plain.Fill(TBpp8(0));
  ASSERT_TRUE(FillCircleAA(&plain, 150, 150, 2.5, &grid));
  EXPECT_EQ(img.PixelGet(150, 150).v, 255);
  EXPECT_EQ(plain.PixelGet(150, 150).v, 255);
}

TEST(CircleFill, FadeBelowHalfPixelDrawsOnlyOnTiles) {
  CCircleInfo<TBpp8> info;
  info.color = TBpp8(255);
  info.fade = true;
  CImage8 plain(8, 8);
  plain.Fill(TBpp8(0));
  // The disc spans 4.1 to 4.9, within pixel (4, 4). Both fills return true, but the plain one
  // draws nothing while the tiled one inks that pixel.
  EXPECT_TRUE(FillCircleAA(&plain, 4.5, 4.5, 0.4, &info));
  EXPECT_TRUE(plain.IsNULL());
  CImageTile8 tiled;
  ASSERT_TRUE(tiled.Resize(8, 8));
  EXPECT_TRUE(FillCircleAA8(&tiled, nullptr, 0, 0, 4.5, 4.5, 0.4, &info));
  EXPECT_GT(tiled.PixelGet(4, 4).v, 0);
}

TEST(CircleFill, OneBitHardSpansStayInsideTheImage) {
  CImageTile1 img;
  ASSERT_TRUE(img.Resize(100, 60));
  CCircleInfo<TBpp1> info;
  info.color = TBpp1(1);
  // The larger disc spans 70.5 to 110.5 and is cut at column 99; the smaller starts at 60.5, so
  // column 59 lies outside both. The larger one's top is at row 10.
  ASSERT_TRUE(FillCircle1Fast(&img, 90.5, 30, 20, &info));
  ASSERT_TRUE(FillCircle1Fast(&img, 70.5, 30, 10, &info));
  EXPECT_EQ(img.PixelGet(99, 30).v, 1);
  EXPECT_EQ(img.PixelGet(61, 30).v, 1);  // from the smaller circle only
  EXPECT_EQ(img.PixelGet(59, 30).v, 0);
  EXPECT_EQ(img.PixelGet(90, 9).v, 0);  // above the larger circle
  // Bits beyond the width are never set.
  const CImage1* tile = img.TileGet(0, 0);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->PixelGet(100, 30).v, 0);
}

TEST(CircleFill, PlainOneBitDotCoversItsArea) {
  CImage1 cell(42, 42);
  cell.Fill(TBpp1(0));
  CCircleInfo<TBpp1> info;
  info.color = TBpp1(1);
  info.subDiv = 20;
  // The dot spans 5.95 to 36.55 across and stays inside the cell, so the count can be held against
  // its area of 735.4, with 12 pixels or 1.6 % to spare.
  ASSERT_TRUE(FillCircle1(&cell, 21.25, 21.0 + 1.0 / 6, 15.3, &info));
  int set = 0;
  for (int y = 0; y < 42; ++y)
    for (int x = 0; x < 42; ++x) set += cell.PixelGet(x, y).v;
  EXPECT_NEAR(set, M_PI * 15.3 * 15.3, 12);
}

}  // namespace
}  // namespace neet

namespace neet {
namespace {

// The coverage fill as a per-pixel loop: the corner class of every pixel of
// the box, and the sample grid where it is neither full nor empty.
void ReferenceFillCircle1(CImage1& img, double x, double y, double r, const CCircleInfo<TBpp1>& info) {
  TClipFillInfo clip;
  if (!circle_detail::CircleBox(img.Width(), img.Height(), x, y, r, clip)) return;
  const int64_t cx8 = int64_t(8.0 * x), cy8 = int64_t(8.0 * y), r8 = int64_t(8.0 * r);
  const int64_t inner8 = r - 2.0 > 0.0 ? int64_t(8.0 * (r - 2.0)) : 0;
  const circle_detail::TSampleGrid grid = circle_detail::TSampleGrid::Of(info, x, y, r);
  for (int row = clip.y; row < clip.y + clip.h; ++row)
    for (int col = clip.x; col < clip.x + clip.w; ++col) {
      circle_detail::TCover cover = circle_detail::TCover::sample;
      if (r > 3.0)
        cover = circle_detail::CornerClass(8 * int64_t(col) - cx8, 8 * int64_t(row) - cy8, 8, r8 * r8, inner8 * inner8);
      if (cover == circle_detail::TCover::none) continue;
      if (cover == circle_detail::TCover::sample && grid.Coverage(col, row) < 128) continue;
      img.PixelSet(col, row, TBpp1(info.color.v & 1));
    }
}

// The run-wise fill and its count equal the per-pixel loop: random centres
// (also off the image), radii from below 3 to beyond the image, sample
// grids with steps and beyond the per-row table, both colours over content.
TEST(CircleFill, PlainOneBitRunsMatchThePerPixelLoop) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 600; ++round) {
    const int w = 1 + int(random() % 90), h = 1 + int(random() % 90);
    CCircleInfo<TBpp1> info;
    info.color = TBpp1(round % 5 == 0 ? 0 : 1);
    // The moduli 4, 5, 7 and 11 share no factor, so any two of these choices meet in every
    // combination within 77 rounds.
    const int grids[] = {20, 20, 1, 8, 70};
    info.subDiv = grids[round % 5];
    info.stepX = round % 7 == 0 ? 3 : 1;
    info.stepY = round % 11 == 0 ? 2 : 1;
    // Centres lie up to 20 pixels outside each side, and every fourth round keeps the radius below
    // 3.2, around the limit of 3 where the corner class sets in.
    const double x = unit(random) * (w + 40) - 20, y = unit(random) * (h + 40) - 20;
    const double r = round % 4 == 0 ? unit(random) * 3.2 : unit(random) * 70;
    CImage1 want(w, h), got(w, h);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) want.PixelSet(xx, yy, TBpp1((xx * 7 + yy * 3) % 5 == 0 ? 1 : 0));
    got.Copy(want);
    CImage1 empty(w, h);
    empty.Fill(TBpp1(0));
    ReferenceFillCircle1(want, x, y, r, info);
    FillCircle1(&got, x, y, r, &info);
    ASSERT_TRUE(got.IsSame(want)) << "round " << round << " " << w << "x" << h << " at " << x << "," << y << " r " << r;
    // With ink 1 on an empty image the set bits are exactly the covered pixels. CountCircle1 gets
    // the round's own info, so its count must not depend on the colour.
    CCircleInfo<TBpp1> ink = info;
    ink.color = TBpp1(1);
    ReferenceFillCircle1(empty, x, y, r, ink);
    int64_t set = 0;
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) set += empty.PixelGet(xx, yy).v;
    ASSERT_EQ(CountCircle1(w, h, x, y, r, &info), set) << "round " << round;
    // The run list: the same pixels, in order, touching runs merged.
    std::vector<TCircleRun> runs{{5, 0, 0}};  // left over from a last call
    ASSERT_EQ(CircleRunList1(w, h, x, y, r, &info, runs), set) << "round " << round;
    CImage1 drawn(w, h);
    drawn.Fill(TBpp1(0));
    for (size_t i = 0; i < runs.size(); ++i) {
      const TCircleRun& run = runs[i];
      ASSERT_TRUE(run.row >= 0 && run.row < h && run.first >= 0 && run.first <= run.last && run.last < w)
          << "round " << round;
      if (i > 0) {
        // After a run from 3 to 7 the next one in the row may start at 9 or later; a start at 8
        // would touch it and should have been merged.
        ASSERT_TRUE(run.row > runs[i - 1].row || run.first > runs[i - 1].last + 1) << "round " << round << " run " << i;
      }
      for (int c = run.first; c <= run.last; ++c) drawn.PixelSet(c, run.row, TBpp1(1));
    }
    ASSERT_TRUE(drawn.IsSame(empty)) << "round " << round;
  }
}

// The run list of large circles equals the run-wise fill: cells of the
// sizes the halftone screens use, their candidate dots from a few pixels to
// beyond the cell (rows cut by its sides, long flat stretches at the top
// and bottom), other sample grids and centres, off-centre and outside.
TEST(CircleFill, PlainOneBitRunListMatchesTheFillOnLargeCells) {
  const struct {
    int w, h;
    double x, y;
    int subDiv;
  } cells[] = {
      {256, 256, 128.25, 128.0 + 1.0 / 6.0, 20}, {517, 517, 258.75, 258.5 + 1.0 / 6.0, 20},
      {1010, 1010, 505.25, 505.0 + 1.0 / 6.0, 20}, {300, 200, 151.6, 97.3, 8},
      {300, 200, -40.1, 230.7, 64},               {251, 263, 120.0, 140.0, 1},
      {200, 300, 99.99, 150.01, 3},
  };
  for (const auto& cell : cells) {
    CCircleInfo<TBpp1> info;
    info.color = TBpp1(1);
    info.subDiv = cell.subDiv;
    // This is 1.1 times half the diagonal of a square cell: 199.1 for 256, where a corner is about
    // 181 from the middle, so the largest dots there cover the whole cell.
    const double last = 0.5 * std::sqrt(2.0) * 1.1 * std::max(cell.w, cell.h);
    for (int k = 3; k < 1024; k += 29) {
      const double r = k / 1023.0 * last;
      CImage1 want(cell.w, cell.h);
      want.Fill(TBpp1(0));
      // The fill serves as the reference here. A small dot may miss a cell whose centre lies
      // outside; then image, list and count all have to be empty.
      FillCircle1(&want, cell.x, cell.y, r, &info);
      std::vector<TCircleRun> runs;
      const int64_t count = CircleRunList1(cell.w, cell.h, cell.x, cell.y, r, &info, runs);
      ASSERT_EQ(count, CountCircle1(cell.w, cell.h, cell.x, cell.y, r, &info)) << cell.w << " r " << r;
      CImage1 got(cell.w, cell.h);
      got.Fill(TBpp1(0));
      for (size_t i = 0; i < runs.size(); ++i) {
        const TCircleRun& run = runs[i];
        ASSERT_TRUE(run.row >= 0 && run.row < cell.h && run.first >= 0 && run.first <= run.last && run.last < cell.w);
        if (i > 0) {
          ASSERT_TRUE(run.row > runs[i - 1].row || run.first > runs[i - 1].last + 1) << cell.w << " r " << r;
        }
        for (int col = run.first; col <= run.last; ++col) got.PixelSetNC(col, run.row, TBpp1(1));
      }
      ASSERT_TRUE(got.IsSame(want)) << cell.w << "x" << cell.h << " grid " << cell.subDiv << " r " << r;
    }
  }
}

}  // namespace
}  // namespace neet
