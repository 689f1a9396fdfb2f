// Motion and radial blur against a direct computation of their sampling
// rules, plus the cases that show their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/draw/blur_motion.h"
#include "engine/draw/blur_radial.h"
#include "tests/draw/filter_fixtures.h"

namespace neet {
namespace {

using namespace filter_fixtures;

// The samples of pixel (x, y): offsets (dx, dy) in order k = −n .. n.
using Offsets = std::vector<std::pair<long long, long long>>;

Offsets MotionOffsets(double length, double angle) {
  const long long n = (long long)(2.0 * length);
  const long long dx = (long long)(std::cos(angle) * 65536.0 * 0.5), dy = (long long)(std::sin(angle) * 65536.0 * 0.5);
  Offsets o;
  for (long long k = -n; k <= n; ++k) o.push_back({(k * dx) >> 16, (k * dy) >> 16});
  return o;
}

// Every pixel of the filter range's tiles, sampled directly; pixels of
// masks other than 255 blend with the original.
template <class Tile, class SamplesOf>
std::vector<typename Tile::PixelType> Reference(const Tile& image, const CFilterInfo& info, SamplesOf samplesOf,
                                                bool lastColour) {
  using P = typename Tile::PixelType;
  const int w = image.Width(), h = image.Height();
  const auto original = Plain(image);
  // Every sample inside the image counts; a missing tile is transparent.
  auto counted = [&](long long x, long long y) { return x >= 0 && y >= 0 && x < w && y < h; };
  auto out = original;
  int c0, r0, cn, rn;
  GetFilterRange(&info.rect, c0, r0, cn, rn);
  for (int r = std::max(r0, 0); r < std::min(r0 + rn, image.TilesDown()); ++r)
    for (int c = std::max(c0, 0); c < std::min(c0 + cn, image.TilesAcross()); ++c)
      for (int y = r * 128; y < std::min(h, r * 128 + 128); ++y)
        for (int x = c * 128; x < std::min(w, c * 128 + 128); ++x) {
          const Offsets o = samplesOf(x, y);
          uint64_t s[4] = {}, count = 0;
          for (const auto& [dx, dy] : o) {
            if (!counted(x + dx, y + dy)) continue;
            const P p = original[size_t(y + dy) * w + (x + dx)];
            ++count;
            if constexpr (std::is_same_v<P, TBpp32>)
              s[0] += p.a * p.b, s[1] += p.a * p.g, s[2] += p.a * p.r, s[3] += p.a;
            else
              s[0] += p.v;
          }
          P blurred{};
          if constexpr (std::is_same_v<P, TBpp32>) {
            if (count && s[3])
              blurred = TBpp32{uint8_t(s[0] / s[3]), uint8_t(s[1] / s[3]), uint8_t(s[2] / s[3]), uint8_t(s[3] / count)};
            else if (count && lastColour && counted(x + o.back().first, y + o.back().second))
              blurred = original[size_t(y + o.back().second) * w + (x + o.back().first)], blurred.a = 0;
          } else if (count) {
            blurred = TBpp8(uint8_t(s[0] / count));
          }
          const int m = FilterMaskValue(&info, x, y);
          out[size_t(y) * w + x] = FilterMaskBlend(blurred, original[size_t(y) * w + x], m);
        }
  return out;
}

bool Sparse(int c, int r) { return (c + 2 * r) % 3 != 1; }

TEST(MotionBlur, EqualsDirectSampling) {
  struct Case {
    double length, angle;
    NRECT rect;
  };
  const Case cases[] = {
      {1.0, 0.0, {0, 0, 300, 260}},     // five samples: x − 1, x − 1, x, x, x + 1
      {7.3, 0.5236, {0, 0, 300, 260}},  // 30 degrees
      {40.0, 1.5708, {10, 140, 50, 50}}, {25.0, 3.5, {0, 0, 300, 260}}, {60.0, -0.3, {-20, -20, 400, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " angle " << c.angle);
    CFilterInfo info;
    info.rect = c.rect;
    const Offsets offsets = MotionOffsets(c.length, c.angle);
    auto samples = [&](int, int) { return offsets; };
    auto check = [&](auto& image) {
      ASSERT_TRUE(image.Resize(300, 260));
      FillRandom(image, 5, Sparse);
      const auto want = Reference(image, info, samples, true);
      EXPECT_TRUE(MotionBlur(&info, &image, c.length, c.angle));
      ExpectEqual(image, want);
    };
    CImageTile32 image;
    check(image);
    CImageTile8 grey;
    check(grey);
  }
}

TEST(MotionBlur, OpaqueInteriorEqualsDirectSampling) {
  // Tiles whose samples all fall on opaque pixels inside the image.
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(520, 400));
  FillRandom(image, 41, [](int, int) { return true; });
  MakeOpaque(image);
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(520, 400));
  FillRandom(grey, 42, [](int, int) { return true; });
  CFilterInfo info;
  info.rect = NRECT(0, 0, 520, 400);
  // 601 samples at 30 degrees: tile (2, 1) samples only opaque pixels, and
  // its sums outgrow 16 bits.
  const Offsets offsets = MotionOffsets(150.0, 0.5236);
  auto samples = [&](int, int) { return offsets; };
  const auto want = Reference(image, info, samples, true);
  const auto wantGrey = Reference(grey, info, samples, false);
  MotionBlur(&info, &image, 150.0, 0.5236);
  MotionBlur(&info, &grey, 150.0, 0.5236);
  ExpectEqual(image, want);
  ExpectEqual(grey, wantGrey);
}

TEST(MotionBlur, MaskBlendsWithTheOriginal) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(200, 140));
  FillRandom(image, 8, [](int, int) { return true; });
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(200, 140));
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 200; ++x) mask.PixelSet(x, y, TBpp8(uint8_t(x + y)));
  CFilterInfo info;
  info.rect = NRECT(0, 0, 200, 140);
  info.mask = &mask;
  info.maskOffsetX = 3;
  const Offsets offsets = MotionOffsets(12.0, 0.8);
  const auto want = Reference(
      image, info, [&](int, int) { return offsets; }, true);
  MotionBlur(&info, &image, 12.0, 0.8);
  ExpectEqual(image, want);
}

TEST(MotionBlur, LongBlursReachTilesFarAway) {
  // Only the first of ten tile columns holds ink; a 600-pixel blur along the
  // rows carries it into the fifth column and beyond.
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(1280, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 128; ++x) grey.PixelSet(x, y, TBpp8(200));
  CFilterInfo info;
  info.rect = NRECT(0, 0, 1280, 16);
  const Offsets offsets = MotionOffsets(600.0, 0.0);
  const auto want = Reference(
      grey, info, [&](int, int) { return offsets; }, false);
  MotionBlur(&info, &grey, 600.0, 0.0);
  ExpectEqual(grey, want);
  EXPECT_GT(grey.PixelGet(600, 5).v, 0);
  EXPECT_EQ(grey.PixelGet(800, 5).v, 0);  // beyond 600 pixels of the ink
}

TEST(MotionBlur, FlatImageStaysFlatAwayFromItsEdge) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(300, 200));
  const TBpp32 colour{10, 20, 30, 255};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 256; ++x) image.PixelSet(x, y, colour);  // tile column 2 stays empty
  CFilterInfo info;
  info.rect = NRECT(0, 0, 300, 200);
  MotionBlur(&info, &image, 30.0, 0.3);
  // Samples reach 30 pixels along the line; those of these pixels all fall
  // on the colour or outside the image.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 256 - 31; ++x) ASSERT_EQ(image.PixelGet(x, y), colour) << x << "," << y;
  // Next to the empty column the colour fades into it, as into any
  // transparent pixels.
  EXPECT_LT(image.PixelGet(255, 100).a, 255);
  EXPECT_GT(image.PixelGet(260, 100).a, 0);
}

// Whether the transparent pixels beside the ink are stored or not, a blur
// gives the same picture: a stroke blurred across tile rows whose empty
// neighbours are partly stored shows no step at every 128th row.
TEST(DirectionalBlurs, MissingTilesBlurLikeStoredTransparentOnes) {
  struct Case {
    const char* name;
    std::function<void(CImageTile32&)> blur32;
    std::function<void(CImageTile8&)> blur8;
  };
  const CFilterInfo info = InfoFor(NRECT(0, 0, 400, 300));
  const Case cases[] = {
      {"motion along the rows", [&](CImageTile32& i) { MotionBlur(&info, &i, 60.0, 0.0); },
       [&](CImageTile8& i) { MotionBlur(&info, &i, 60.0, 0.0); }},
      {"motion at 30 degrees", [&](CImageTile32& i) { MotionBlur(&info, &i, 25.0, 0.5236); },
       [&](CImageTile8& i) { MotionBlur(&info, &i, 25.0, 0.5236); }},
      {"radial", [&](CImageTile32& i) { RadialBlur(&info, &i, 60.0, 200, 150, 0); },
       [&](CImageTile8& i) { RadialBlur(&info, &i, 60.0, 200, 150, 0); }},
  };
  // A diagonal stroke: only its own tiles are stored in the sparse picture,
  // every tile in the full one.
  auto paint = [](auto& image, auto ink, bool storeAll) {
    ASSERT_TRUE(image.Resize(400, 300));
    if (storeAll) image.TileAllocPosRect(0, 0, 400, 300);
    for (int y = 0; y < 300; ++y)
      for (int x = y; x < y + 6; ++x) image.PixelSet(x, y, ink);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImageTile32 sparse, full;
    paint(sparse, TBpp32{0, 0, 0, 255}, false);
    paint(full, TBpp32{0, 0, 0, 255}, true);
    ASSERT_EQ(sparse.TileGet(2, 0), nullptr);
    c.blur32(sparse);
    c.blur32(full);
    ExpectEqual(sparse, Plain(full));
    CImageTile8 sparse8, full8;
    paint(sparse8, TBpp8(255), false);
    paint(full8, TBpp8(255), true);
    c.blur8(sparse8);
    c.blur8(full8);
    ExpectEqual(sparse8, Plain(full8));
  }
}

// The sample offsets of pixel (x, y) for a centre and strength.
auto RadialSamples(int cx, int cy, double strength, double diagonal) {
  return [=](int x, int y) {
    const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
    Offsets o;
    if (d == 0) return Offsets{{0, 0}};
    const double ratio = std::min(1.0, d / diagonal);
    const long long v = (long long)(ratio * 2.0 * strength);
    const long long sx = (long long)(dx / d * 32768.0), sy = (long long)(dy / d * 32768.0);
    for (long long k = -v; k <= v; ++k) o.push_back({(k * sx) >> 16, (k * sy) >> 16});
    return o;
  };
}

TEST(RadialBlur, EqualsDirectSampling) {
  const int cx = 90, cy = 170;
  for (double strength : {0.0, 3.0, 40.0, 256.0}) {
    SCOPED_TRACE(strength);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 300, 260);
    const double diagonal = std::sqrt(300.0 * 300.0 + 260.0 * 260.0);
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(300, 260));
    FillRandom(image, 15, Sparse);
    const auto want = Reference(image, info, RadialSamples(cx, cy, strength, diagonal), false);
    const TBpp32 centre = image.PixelGet(cx, cy);
    EXPECT_TRUE(RadialBlur(&info, &image, strength, cx, cy, 0));
    ExpectEqual(image, want);
    if (centre.a) {
      EXPECT_EQ(image.PixelGet(cx, cy), centre);
    }
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(300, 260));
    FillRandom(grey, 16, Sparse);
    const auto wantGrey = Reference(grey, info, RadialSamples(cx, cy, strength, diagonal), false);
    EXPECT_TRUE(RadialBlur(&info, &grey, strength, cx, cy, 0));
    ExpectEqual(grey, wantGrey);
  }
}

// A centre far outside: grey images take the same min(1, d / D) cap as
// colour ones, so the line per pixel stays at most 4 × strength + 1 samples.
TEST(RadialBlur, GreyFarCentreIsCappedLikeColour) {
  const int cx = -30000, cy = 100;
  const double strength = 30.0;
  CFilterInfo info;
  info.rect = NRECT(0, 0, 200, 150);
  const double diagonal = std::sqrt(200.0 * 200.0 + 150.0 * 150.0);
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(200, 150));
  FillRandom(grey, 17, Sparse);
  const auto want = Reference(grey, info, RadialSamples(cx, cy, strength, diagonal), false);
  EXPECT_TRUE(RadialBlur(&info, &grey, strength, cx, cy, 0));
  ExpectEqual(grey, want);
}

}  // namespace
}  // namespace neet
