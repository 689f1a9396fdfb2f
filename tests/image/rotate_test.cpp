/*
 * Tests quarter and half turns of whole images, and scaled, rotated blits, on flat and tiled
 * images. Results are compared with a second implementation, an inverse operation, hand-worked
 * pixels or a formula recomputed in the test, often over a destination filled with one marker
 * colour so that untouched pixels show. The turns work through a caller-supplied work image that
 * is reused from call to call. Source positions are 16.16 fixed point, and the blits put a chosen
 * source point at the middle of the destination rectangle.
 */
#include "engine/image/rotate.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/image/tiled_test_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/refusing_progress.h"
#include "engine/base/geometry.h"

namespace neet {
namespace {

using testing_tiles::CountTiles;
using testing_tiles::SamePixels;

constexpr TBpp32 kMarker{1, 2, 3, 4};

// Alpha is 255 - (x * y) % 200 and so stays within 56..255: a pattern pixel is never fully
// transparent and never equals kMarker, whose alpha is 4. The other channels wrap modulo 256, and
// ^ binds weaker than *, so green is (x * 13) ^ (y * 5).
TBpp32 PatternPixel(int x, int y) {
  return TBpp32{uint8_t(x * 7 + y * 3), uint8_t(x * 13 ^ y * 5), uint8_t(x + y * 11), uint8_t(255 - (x * y) % 200)};
}

// The branch is picked at compile time from Image::Pixel, so an image type used here has to define
// it. 8-bit images store the green channel of the 32-bit pattern.
template <class Image>
void FillPattern(Image& image) {
  using P = typename Image::Pixel;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const TBpp32 v = PatternPixel(x, y);
      if constexpr (std::is_same_v<P, TBpp32>)
        image.PixelSet(x, y, v);
      else if constexpr (std::is_same_v<P, TBpp8>)
        image.PixelSet(x, y, TBpp8(v.g));
      else
        image.PixelSet(x, y, TBpp1(v.g & 1));
    }
}

CImage32 Pattern32(int w, int h) {
  CImage32 image(w, h);
  FillPattern(image);
  return image;
}

CImage32 Flat32(int w, int h, TBpp32 v) {
  CImage32 image(w, h);
  image.Fill(v);
  return image;
}

// ---- Quarter and half turns

template <class Image>
class PlainTurnTest : public ::testing::Test {};
using PlainKinds = ::testing::Types<CImage32, CImage8>;
TYPED_TEST_SUITE(PlainTurnTest, PlainKinds);

// The sides differ and are both odd, so a turn that confused width with height or mishandled the
// middle row would not lead back to the original. Each group of turns starts from the image that
// the group before restored, so a failure can carry over into later checks.
TYPED_TEST(PlainTurnTest, TurnsRestoreTheImage) {
  TypeParam original(37, 23), image, work;
  FillPattern(original);
  image.Copy(original);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(RotLeft(image, work, nullptr));
  EXPECT_TRUE(SamePixels(image, original));
  ASSERT_TRUE(RotLeft(image, work, nullptr));
  EXPECT_TRUE(SamePixels(work, original));  // work holds the unturned image
  ASSERT_TRUE(RotRight(image, work, nullptr));
  EXPECT_TRUE(SamePixels(image, original));
  ASSERT_TRUE(Rot180(image, work, nullptr));
  ASSERT_TRUE(Rot180(image, work, nullptr));
  EXPECT_TRUE(SamePixels(image, original));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(RotRight(image, work, nullptr));
  EXPECT_TRUE(SamePixels(image, original));
}

TEST(Turn, DirectionsOfTheTurns) {
  // 3 x 2: a b c / d e f.
  CImage8 image(3, 2), work;
  for (int i = 0; i < 6; ++i) image.PixelSet(i % 3, i / 3, TBpp8(uint8_t('a' + i)));
  // Writes each row followed by '/', so the string checks the turned image's shape along with its
  // pixels.
  auto rows = [](const CImage8& m) {
    std::string s;
    for (int y = 0; y < m.Height(); ++y) {
      for (int x = 0; x < m.Width(); ++x) s += char(m.PixelGet(x, y));
      s += '/';
    }
    return s;
  };
  ASSERT_TRUE(RotLeft(image, work, nullptr));
  EXPECT_EQ(rows(image), "cf/be/ad/");
  // The first right turn undoes the left turn and gives abc/def again; the second turns that to
  // da/eb/fc.
  ASSERT_TRUE(RotRight(image, work, nullptr));
  ASSERT_TRUE(RotRight(image, work, nullptr));
  EXPECT_EQ(rows(image), "da/eb/fc/");
  // A half turn reads the pixels backwards: da/eb/fc reversed is cf/be/ad, the same picture as one
  // left turn of the original.
  ASSERT_TRUE(Rot180(image, work, nullptr));
  EXPECT_EQ(rows(image), "cf/be/ad/");

  CImage1 bits(3, 2), bitsWork;
  bits.Fill(false);
  bits.PixelSet(2, 0, TBpp1(1));  // c
  // A right turn takes (x, y) to (height - 1 - y, x), so c at (2, 0) in the 3 x 2 image arrives at
  // (1, 2).
  ASSERT_TRUE(RotRight(bits, bitsWork, nullptr));
  EXPECT_EQ(int(bits.PixelGet(1, 2)), 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(RotRight(bits, bitsWork, nullptr));
  EXPECT_EQ(bits.Width(), 3);
  EXPECT_EQ(int(bits.PixelGet(2, 0)), 1);
  // The reads above look at single pixels. Clearing the one pixel that was set and then asking
  // about the whole image also catches a bit that a turn left elsewhere.
  bits.PixelSet(2, 0, TBpp1(0));
  EXPECT_TRUE(bits.IsNULL());
}

template <class Tile>
class TiledTurnTest : public ::testing::Test {};
using TileKinds = ::testing::Types<CImageTile32, CImageTile8, CImageTile1>;
TYPED_TEST_SUITE(TiledTurnTest, TileKinds);

TYPED_TEST(TiledTurnTest, TurnsRestoreAndKeepEmptyTilesEmpty) {
  using P = typename TypeParam::PixelType;
  // work is never given a size here, so the turn functions have to cope with an empty work image
  // and later with one left over from a turn of another shape.
  TypeParam original, image, work;
  ASSERT_TRUE(original.Resize(300, 100));
  ASSERT_TRUE(image.Resize(300, 100));
  // A constant seed makes the scattered pixels the same on every run.
  Srand(9);
  testing_tiles::Scatter<P>(300, 100, 3, original, image);
  ASSERT_TRUE(RotLeftTile(image, work, nullptr));
  EXPECT_EQ(image.Width(), 100);
  EXPECT_EQ(image.Height(), 300);
  // A left turn takes (x, y) to (y, width - 1 - x), here (y, 299 - x). Checking the mapping itself
  // matters because the round trips below would also pass if left and right were swapped.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_TRUE(image.PixelGet(y, 299 - x) == original.PixelGet(x, y));
  ASSERT_TRUE(RotRightTile(image, work, nullptr));
  EXPECT_TRUE(SamePixels(image, original));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(RotLeftTile(image, work, nullptr));
  EXPECT_TRUE(SamePixels(image, original));
  ASSERT_TRUE(Rot180Tile(image, work, nullptr));
  ASSERT_TRUE(Rot180Tile(image, work, nullptr));
  EXPECT_TRUE(SamePixels(image, original));

  // One pixel in one tile: the turned image has one tile.
  TypeParam one;
  ASSERT_TRUE(one.Resize(300, 100));
  // On the 300 x 100 image the left turn moves (5, 7) to (7, 299 - 5) = (7, 294). The half turn of
  // the resulting 100 x 300 image then moves it to (99 - 7, 299 - 294) = (92, 5).
  one.PixelSet(5, 7, testing_tiles::Ink(P{}));
  ASSERT_TRUE(RotLeftTile(one, work, nullptr));
  EXPECT_EQ(CountTiles(one), 1);
  EXPECT_TRUE(one.PixelGet(7, 294) == testing_tiles::Ink(P{}));
  ASSERT_TRUE(Rot180Tile(one, work, nullptr));
  EXPECT_EQ(CountTiles(one), 1);
  EXPECT_TRUE(one.PixelGet(92, 5) == testing_tiles::Ink(P{}));
}

// ---- Rotated blits

struct BlitCase {
  // Radians, as the multiples of kPi in the cases show.
  double angle;
  double scale;
  bool aa;
  bool mirror;
  // Destination rectangle. A negative size extends left or up from x, y: x = 120 with w = -50
  // covers columns 70 to 119.
  int x, y, w, h;
  // Source point that lands at the middle of the rectangle: with a 20 x 20 rectangle at the origin
  // and (2, 2) here, destination (10, 10) reads source (2, 2).
  int cx, cy;
};

const BlitCase kBlitCases[] = {
    {0.3, 1.5, false, false, 0, 0, 123, 77, 45, 35},
    {0.3, 1.5, true, false, 0, 0, 123, 77, 45, 35},
    {-2.1, 0.7, true, true, 10, 5, 100, 60, 30, 50},
    {kPi / 2, 2.0, false, true, -20, -9, 90, 13, 60, 10},  // fewer rows than bands
    {1.0, 0.25, true, false, 120, 70, -50, -33, 40, 40},   // negative sizes
    {4.0, 3.0, false, false, 3, 3, 40, 50, 0, 0},
};

TEST(BltRot32, MultiThreadedEqualsSingleThreaded) {
  const CImage32 src = Pattern32(90, 70);
  const CVector2<double> mirror(-1.0, 1.0);
  for (const BlitCase& c : kBlitCases) {
    // Both destinations start from the same pattern, so a pixel that only one version writes shows
    // up as a difference.
    CImage32 single = Pattern32(123, 77), multi = Pattern32(123, 77);
    const CVector2<double>* factors = c.mirror ? &mirror : nullptr;
    BltRot32(&single, &src, c.angle, c.scale, c.aa, factors, c.x, c.y, c.w, c.h, c.cx, c.cy);
    BltRot32MT(&multi, &src, c.angle, c.scale, c.aa, factors, c.x, c.y, c.w, c.h, c.cx, c.cy);
    EXPECT_TRUE(multi.IsSame(single)) << "angle " << c.angle;
    // Guards the comparison above, which would also hold if neither version drew anything.
    EXPECT_FALSE(single.IsSame(Pattern32(123, 77))) << "angle " << c.angle;
  }
  // The short overload takes no rectangle, only the source point, so this covers the call that
  // draws over the whole destination.
  CImage32 single = Flat32(64, 48, kMarker), multi = Flat32(64, 48, kMarker);
  BltRot32(&single, &src, 0.5, 1.2, true, nullptr, 40, 30);
  BltRot32MT(&multi, &src, 0.5, 1.2, true, nullptr, 40, 30);
  EXPECT_TRUE(multi.IsSame(single));
}

// Smoothed scaling without turning (enlargements, which take the row-wise
// path) by the definition: destination pixel (X, Y) reads the source at
// origin + (X, Y) / scale in 16.16, the block copied when its four pixels
// are equal, else mixed opaque with the bilinear weights, rounded up by 510.
TEST(BltRot32, SmoothScalingFollowsTheDefinition) {
  CImage32 src(61, 37);
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x)  // blocks of equal pixels beside varied ones
      src.PixelSet(x, y, (x / 5 + y / 4) % 3 == 0 ? TBpp32{9, 8, 7, 6} : PatternPixel(x, y));
  struct Case {
    double scale;
    int dstW, dstH, cx, cy;
  };
  for (const Case c : {Case{1.0, 61, 37, 30, 18}, Case{2.0, 131, 80, 30, 18}, Case{1.37, 90, 50, 25, 20},
                       Case{3.9, 200, 41, 50, 10}, Case{2.0, 37, 29, 58, 35}}) {
    CImage32 dst = Flat32(c.dstW, c.dstH, kMarker);
    BltRot32(&dst, &src, 0.0, c.scale, true, nullptr, c.cx, c.cy);
    // The step is truncated to 16.16, so a scale such as 1.37 gives 47836 and not 47836.5. For
    // scale 2, width 131 and cx 30 the step is 32768 and the origin is (30 - 32.75) * 65536, that
    // is -2.75 pixels; X = 6 is then the first column inside the source, at 0.25.
    const double k = 1.0 / c.scale;
    const int64_t step = int64_t(k * 65536.0);
    const int64_t ox = int64_t((k * -(c.dstW * 0.5) + c.cx) * 65536.0);
    const int64_t oy = int64_t((k * -(c.dstH * 0.5) + c.cy) * 65536.0);
    for (int Y = 0; Y < c.dstH; ++Y)
      for (int X = 0; X < c.dstW; ++X) {
        const int64_t fx = ox + X * step, fy = oy + Y * step;
        // The shift rounds down, so a position of -0.25 gives -1 and counts as outside. A division
        // would give 0 and wrongly accept it.
        const int64_t sx = fx >> 16, sy = fy >> 16;
        TBpp32 want = kMarker;
        // The block also reads the pixels at sx + 1 and sy + 1, hence the limit of size - 1.
        // Positions that fail the test keep the marker.
        if (sx >= 0 && sy >= 0 && sx < src.Width() - 1 && sy < src.Height() - 1) {
          const TBpp32 p[4] = {src.PixelGet(int(sx), int(sy)), src.PixelGet(int(sx) + 1, int(sy)),
                               src.PixelGet(int(sx), int(sy) + 1), src.PixelGet(int(sx) + 1, int(sy) + 1)};
          // A copied block keeps its alpha, while a mixed one becomes opaque, so the two branches
          // are not interchangeable even when the colours agree.
          if (p[0] == p[1] && p[0] == p[2] && p[0] == p[3]) {
            want = p[0];
          } else {
            const int ax = int(fx >> 8) & 255, ay = int(fy >> 8) & 255;
            // Fractions of 0 give weights 255, 0, 0, 0. Fractions of 128 give 63, 63 and 64, which
            // leaves 65 for the fourth.
            const int w[4] = {((256 - ax) * (255 - ay)) >> 8, ((ax + 1) * (255 - ay)) >> 8, ((256 - ax) * ay) >> 8, 0};
            // Taking the remainder makes the weights add up to exactly 255 whatever the three
            // shifts dropped.
            const int w3 = 255 - w[0] - w[1] - w[2];
            // With weights adding up to 255, four channels of 255 give 65025 + 510 = 65535 and
            // shift to 255, so the byte cannot overflow. Four channels of 0 give 510 >> 8 = 1, so
            // a mixed channel is never 0.
            auto mix = [&](uint8_t TBpp32::*ch) {
              return uint8_t((p[0].*ch * w[0] + p[1].*ch * w[1] + p[2].*ch * w[2] + p[3].*ch * w3 + 510) >> 8);
            };
            want = TBpp32{mix(&TBpp32::b), mix(&TBpp32::g), mix(&TBpp32::r), 255};
          }
        }
        ASSERT_EQ(dst.PixelGet(X, Y), want) << "scale " << c.scale << " at " << X << "," << Y;
      }
  }
}

TEST(BltRot32, IdentityCopiesTheSource) {
  // For width 21 the destination's middle is 10.5 but w / 2 is 10, and height 15 with 7 is the
  // same, so the mapping is half a pixel off whole positions and must still pick the matching
  // source pixel.
  for (int w : {20, 21}) {
    const CImage32 src = Pattern32(w, 15);
    CImage32 dst = Flat32(w, 15, kMarker);
    BltRot32(&dst, &src, 0.0, 1.0, false, nullptr, w / 2, 7);
    EXPECT_TRUE(dst.IsSame(src));
  }
}

// Half turns and mirrors of an even-sized source about its centre give the
// source pixels back in place, each at the destination pixel whose centre
// the turn carries there: none shows one place over.
TEST(BltRot32, HalfTurnsAndMirrorsKeepEveryPixelInPlace) {
  const CImage32 src = Pattern32(20, 14);
  // The trace message below reads factors->x, so every case needs a real pointer; plain serves
  // where no mirroring is wanted.
  const CVector2<double> mirror(-1, 1), plain(1, 1);
  struct Case {
    double angle;
    const CVector2<double>* factors;
    bool flipX, flipY;
  };
  // A half turn flips both axes and the mirror flips x, so the two together leave only y flipped.
  const Case cases[] = {{kPi, &plain, true, true}, {0, &mirror, true, false}, {kPi, &mirror, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << " mirror " << c.factors->x);
    CImage32 dst = Flat32(20, 14, kMarker);
    BltRot32(&dst, &src, c.angle, 1.0, false, c.factors, 10, 7);
    int wrong = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 20; ++x)
        wrong += dst.PixelGet(x, y) != src.PixelGet(c.flipX ? 19 - x : x, c.flipY ? 13 - y : y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(BltRot32, FilterAtWholePixels) {
  // Destination pixel (1, 1) of a 2 x 2 destination samples source (1, 1)
  // with both fractions 0.
  CImage32 src = Flat32(4, 4, TBpp32{10, 20, 30, 40});
  CImage32 dst = Flat32(2, 2, kMarker);
  BltRot32(&dst, &src, 0.0, 1.0, true, nullptr, 1, 1);
  EXPECT_EQ(dst.PixelGet(1, 1), (TBpp32{10, 20, 30, 40}));  // equal neighbours copied with alpha
  // One differing pixel makes the block unequal and forces the mixing path. With weights 255, 0,
  // 0, 0 the channels become 510 >> 8 = 1, 65535 >> 8 = 255 and 26010 >> 8 = 101, and alpha is set
  // to 255.
  src.PixelSet(1, 1, TBpp32{0, 255, 100, 50});
  BltRot32(&dst, &src, 0.0, 1.0, true, nullptr, 1, 1);
  EXPECT_EQ(dst.PixelGet(1, 1), (TBpp32{1, 255, 101, 255}));
  // The last source column and row are never a block's origin.
  dst.Fill(kMarker);
  BltRot32(&dst, &src, 0.0, 1.0, true, nullptr, 3, 3);
  EXPECT_EQ(dst.PixelGet(1, 1), kMarker);
  // Destination (0, 0) reads source (2, 2), whose block ends at (3, 3): the last origin that still
  // fits in a 4 x 4 source.
  EXPECT_EQ(dst.PixelGet(0, 0), (TBpp32{10, 20, 30, 40}));
}

TEST(RotatedBlits, DrawNothingForDegenerateRequests) {
  const CImage32 src = Pattern32(30, 30);
  CImage32 empty;
  empty.Free();
  CImage32 tiny(1, 1);
  tiny.Fill(TBpp32{9, 9, 9, 9});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CVector2<double> badFactors(nan, 1.0);
  struct Case {
    const char* what;
    const CImage32* src;
    double angle, scale;
    bool aa;
    const CVector2<double>* factors;
  };
  const Case cases[] = {
      {"scale 0", &src, 0.4, 0.0, false, nullptr},   {"NaN angle", &src, nan, 1.0, false, nullptr},
      {"inf scale", &src, 0.4, INFINITY, true, nullptr}, {"NaN factor", &src, 0.4, 1.0, false, &badFactors},
      {"empty source", &empty, 0.4, 1.0, true, nullptr}, {"1x1 filtered", &tiny, 0.0, 1.0, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flat blits share this destination, so the one check at the end covers them together; a
    // failure tells the case but not the function.
    CImage32 dst = Flat32(40, 40, kMarker);
    BltRot32(&dst, c.src, c.angle, c.scale, c.aa, c.factors, 0, 0);
    BltRot32MT(&dst, c.src, c.angle, c.scale, c.aa, c.factors, 0, 0);
    CImageViewWin32 view(40, 40);
    view.Fill(kMarker);
    // A 1 x 1 source has no 2 x 2 block for BltRot32 but is sampled by the others.
    if (c.src != &tiny) {
      BltRot(&dst, c.src, c.angle, c.scale, c.aa, c.factors, 0, 0, 40, 40, 0, 0);
      BltRotSlow(&view, c.src, c.angle, c.scale, c.aa, c.factors, 0, 0, 40, 40, 0, 0, nullptr);
    }
    EXPECT_TRUE(dst.IsFlat(kMarker));
    EXPECT_TRUE(view.IsFlat(kMarker));
  }
}

TEST(RotatedBlits, NegativeSizesDrawTheSameArea) {
  const CImage32 src = Pattern32(50, 40);
  CImage32 a = Flat32(60, 50, kMarker), b = Flat32(60, 50, kMarker);
  BltRot32(&a, &src, 0.7, 1.3, true, nullptr, 10, 8, 20, 25, 25, 20);
  // Starting at (30, 33) and going back 20 and 25 covers columns 10 to 29 and rows 8 to 32, the
  // rectangle of the call above.
  BltRot32(&b, &src, 0.7, 1.3, true, nullptr, 30, 33, -20, -25, 25, 20);
  EXPECT_TRUE(a.IsSame(b));
  a.Fill(kMarker);
  b.Fill(kMarker);
  BltRot(&a, &src, 0.7, 1.3, true, nullptr, 10, 8, 20, 25, 25, 20);
  BltRot(&b, &src, 0.7, 1.3, true, nullptr, 30, 33, -20, -25, 25, 20);
  EXPECT_TRUE(a.IsSame(b));
  // Column 9 lies just left of the rectangle and column 10 is its first, so this pins the edge and
  // also shows that something was drawn.
  EXPECT_EQ(a.PixelGet(9, 20), kMarker);
  EXPECT_NE(a.PixelGet(10, 20), kMarker);
}

TEST(RotatedBlits, OutsideTheSource) {
  // Anti-aliased BltRot writes 0 where the source is not; nearest leaves it.
  CImage8 src(4, 4), dst(20, 20);
  src.Fill(TBpp8(200));
  dst.Fill(TBpp8(9));
  BltRot(&dst, &src, 0.0, 1.0, false, nullptr, 0, 0, 20, 20, 2, 2);
  EXPECT_EQ(int(dst.PixelGet(10, 10)), 200);
  EXPECT_EQ(int(dst.PixelGet(0, 0)), 9);
  // Destination (0, 0) maps to source (-8, -8), which is outside. This call runs over the result
  // of the nearest one, so the 9 seen above is what gets replaced by 0.
  BltRot(&dst, &src, 0.0, 1.0, true, nullptr, 0, 0, 20, 20, 2, 2);
  EXPECT_EQ(int(dst.PixelGet(0, 0)), 0);
  EXPECT_EQ(int(dst.PixelGet(9, 9)), 200);
}

TEST(PixelGetAA, EdgesAndWeights) {
  CImage32 colour = Flat32(4, 4, TBpp32{10, 20, 30, 255});
  CImage8 grey(4, 4);
  grey.Fill(TBpp8(200));
  TBpp32 c = kMarker;
  TBpp8 g(7);
  // Half a pixel left of the image: the first column at half weight.
  EXPECT_TRUE(PixelGetAA(&colour, -32768, 1 << 16, c));
  // For colour the missing half goes into alpha, 255 to 128, and the channels stay as they are.
  // Grey has no alpha, so there the value itself is halved from 200 to 100.
  EXPECT_EQ(c, (TBpp32{10, 20, 30, 128}));
  EXPECT_TRUE(PixelGetAA(&grey, -32768, 1 << 16, g));
  EXPECT_EQ(int(g), 100);
  // -65537 is just over one whole pixel to the left, so no source column contributes. The output
  // is then cleared and not left at its former value.
  EXPECT_FALSE(PixelGetAA(&colour, -65537, 1 << 16, c));
  EXPECT_EQ(c, TBpp32{});
  EXPECT_FALSE(PixelGetAA(&grey, 4 << 16, 0, g));
  EXPECT_EQ(int(g), 0);

  // The tiled forms read the same pixels.
  CImage32 pattern = Pattern32(200, 140);
  CImageTile32 tiled;
  ASSERT_TRUE(tiled.Copy(&pattern));
  // The steps are no multiples of 65536, so the fractions vary from sample to sample, and the
  // range starts and ends outside the image to take in all four edges.
  for (int64_t fx = -70000; fx < (201 << 16); fx += 123457)
    for (int64_t fy = -70000; fy < (141 << 16); fy += 98765) {
      TBpp32 plain, fromTiles;
      ASSERT_EQ(PixelGetAA(&pattern, fx, fy, plain), PixelGetAA(&tiled, fx, fy, fromTiles));
      ASSERT_EQ(plain, fromTiles);
    }
}

// ---- Positions beyond 32768 pixels

TBpp32 Numbered(int n) { return TBpp32{uint8_t(n), uint8_t(n >> 8), uint8_t(1 + n % 250), 255}; }

// Column 32768 in 16.16 is 2^31, one more than a signed 32-bit integer holds, so these columns are
// reached only with wider arithmetic. Numbered splits the column over blue and green, and its red
// runs from 1 to 250, so no 8-bit sample is 0, a value BltRotSlow does not draw.
TEST(RotatedBlits, SourcesWiderThan32768Map) {
  constexpr int kWide = 40000;
  CImage32 src(kWide, 2);
  CImage8 grey(kWide, 2);
  CImageTile8 tiled;
  ASSERT_TRUE(tiled.Resize(kWide, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < kWide; ++x) {
      src.PixelSet(x, y, Numbered(x));
      grey.PixelSet(x, y, TBpp8(Numbered(x).r));
      tiled.PixelSet(x, y, TBpp8(Numbered(x).r));
    }
  // Destination pixel X of 64 samples source column 38968 + X.
  CImage32 dst(64, 1), dst2(64, 1);
  BltRot32(&dst, &src, 0.0, 1.0, false, nullptr, 39000, 0);
  BltRot(&dst2, &src, 0.0, 1.0, false, nullptr, 0, 0, 64, 1, 39000, 0);
  CImageTile8 slow;
  ASSERT_TRUE(slow.Resize(64, 1));
  BltRotSlow(&slow, &tiled, 0.0, 1.0, false, nullptr, 0, 0, 64, 1, 39000, 0, nullptr);
  for (int X = 0; X < 64; ++X) {
    ASSERT_EQ(dst.PixelGet(X, 0), Numbered(38968 + X)) << X;
    ASSERT_EQ(dst2.PixelGet(X, 0), Numbered(38968 + X)) << X;
    ASSERT_EQ(int(slow.PixelGet(X, 0)), Numbered(38968 + X).r) << X;
  }
  TBpp8 g;
  // The cast comes before the shift because 35000 << 16 does not fit in an int.
  ASSERT_TRUE(PixelGetAA(&grey, int64_t(35000) << 16, 0, g));
  EXPECT_EQ(int(g), Numbered(35000).r);
}

// ---- BltRotSlow

using testing_support::RefusingProgress;

TEST(BltRotSlow, ZeroSamplesChangeNothing) {
  testing_support::FakeClock clock;
  // The helper's state is static and outlives the test, so the counter is reset here and the clock
  // pointer is cleared below, before the local clock goes away.
  RefusingProgress::clock = &clock;
  RefusingProgress::reports = 0;
  // Identity mapping: destination pixel (X, Y) samples source (X, Y).
  CImage32 src = Pattern32(32, 24);
  for (int y = 5; y < 15; ++y)
    for (int x = 8; x < 20; ++x) src.PixelSet(x, y, TBpp32{});
  // Column 0 is made opaque so that the exact source value can be expected where a sample is
  // drawn.
  for (int y = 0; y < 24; ++y) src.PixelSet(0, y, TBpp32{1, 2, 3, 255});
  CImageViewWin32 view(32, 24);
  view.Fill(kMarker);
  BltRotSlow(&view, &src, 0.0, 1.0, false, nullptr, 0, 0, 32, 24, 16, 12, &RefusingProgress::Callback);
  // The view has 24 rows and the callback is expected as many times.
  EXPECT_EQ(RefusingProgress::reports, 24);
  EXPECT_EQ(view.PixelGet(10, 10), kMarker);
  EXPECT_EQ(view.PixelGet(0, 3), (TBpp32{1, 2, 3, 255}));
  RefusingProgress::clock = nullptr;

  // Tiled: zero samples neither change pixels nor create tiles.
  CImageTile8 tiledSrc, tiledDst;
  ASSERT_TRUE(tiledSrc.Resize(400, 300));
  ASSERT_TRUE(tiledDst.Resize(400, 300));
  tiledSrc.PixelSet(200, 150, TBpp8(255));
  tiledDst.PixelSet(300, 200, TBpp8(77));
  // The second pass draws over the result of the first. The tile count stays at 2, one tile for
  // the old pixel at (300, 200) and one for the drawn point at (200, 150).
  for (bool aa : {false, true}) {
    BltRotSlow(&tiledDst, &tiledSrc, 0.3, 1.0, aa, nullptr, 0, 0, 400, 300, 200, 150, nullptr);
    EXPECT_EQ(int(tiledDst.PixelGet(300, 200)), 77);
    // Filtering may weaken the single source pixel, so any non-zero value is accepted.
    EXPECT_NE(int(tiledDst.PixelGet(200, 150)), 0);
    EXPECT_EQ(CountTiles(tiledDst), 2);
  }
  CImageTile1 bitsSrc, bitsDst;
  ASSERT_TRUE(bitsSrc.Resize(300, 300));
  ASSERT_TRUE(bitsDst.Resize(300, 300));
  bitsSrc.PixelSet(150, 150, TBpp1(1));
  bitsDst.PixelSet(20, 20, TBpp1(1));
  // A half turn about (150, 150) leaves the set pixel in place, while the old pixel at (20, 20)
  // meets a zero sample and must survive.
  BltRotSlow(&bitsDst, &bitsSrc, kPi, 1.0, true, nullptr, 0, 0, 300, 300, 150, 150, nullptr);
  EXPECT_EQ(int(bitsDst.PixelGet(20, 20)), 1);
  EXPECT_EQ(int(bitsDst.PixelGet(150, 150)), 1);
  EXPECT_EQ(CountTiles(bitsDst), 2);
}

}  // namespace
}  // namespace neet
