#include "engine/draw/mask_grow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/support/allocation_probe.h"
#include "tests/support/fake_clock.h"

namespace neet {
namespace {

// Naive dilation (grow) or erosion (shrink) over the (2n + 1)² square,
// pixels outside the image reading 0: the square is taken as a full scan of
// each row window, then of each column window.
std::vector<int> Naive(const std::vector<int>& in, int w, int h, int n, bool grow) {
  auto at = [&](const std::vector<int>& v, int x, int y) {
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : v[size_t(y) * w + x];
  };
  std::vector<int> rows(in.size()), out(in.size());
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<int>& from = pass == 0 ? in : rows;
    std::vector<int>& to = pass == 0 ? rows : out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int m = grow ? 0 : 255;
        for (int d = -n; d <= n; ++d) {
          const int v = pass == 0 ? at(from, x + d, y) : at(from, x, y + d);
          m = grow ? std::max(m, v) : std::min(m, v);
        }
        to[size_t(y) * w + x] = m;
      }
  }
  return out;
}

template <class Tiled>
std::vector<int> Pixels(const Tiled& img, int scale) {
  std::vector<int> v;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) v.push_back(img.PixelGet(x, y).v * scale);
  return v;
}

// Solid blobs of random values over a sparse part of the image, some
// touching the edges, one covering a whole tile.
template <class Tiled, class Value>
void Blobs(Tiled& img, std::mt19937& rng, Value value) {
  for (int b = 0; b < 14; ++b) {
    const int x0 = int(rng() % unsigned(img.Width())), y0 = int(rng() % unsigned(img.Height()));
    const int bw = 1 + int(rng() % 40), bh = 1 + int(rng() % 40);
    const auto v = value(rng);
    for (int y = y0; y < std::min(img.Height(), y0 + bh); ++y)
      for (int x = x0; x < std::min(img.Width(), x0 + bw); ++x) img.PixelSet(x, y, v);
  }
  for (int y = 128; y < 256; ++y)
    for (int x = 0; x < 128; ++x) img.PixelSet(x, y, value(rng));
}

constexpr int kW = 333, kH = 290;

TEST(MaskGrow, TiledGrowAndShrinkMatchNaiveFilters) {
  std::mt19937 rng(3);
  for (int n : {1, 2, 7, 40, 130}) {
    for (bool grow : {true, false}) {
      CImageTile8 grey;
      grey.Resize(kW, kH);
      Blobs(grey, rng, [](std::mt19937& r) { return TBpp8(uint8_t(1 + r() % 255)); });
      CImageTile1 mono;
      mono.Resize(kW, kH);
      Blobs(mono, rng, [](std::mt19937&) { return TBpp1(1); });
      const auto expectGrey = Naive(Pixels(grey, 1), kW, kH, n, grow);
      const auto expectMono = Naive(Pixels(mono, 255), kW, kH, n, grow);
      ASSERT_TRUE(grow ? Extend(&grey, n, nullptr) : Shrink(&grey, n, nullptr));
      ASSERT_TRUE(grow ? Extend(&mono, n, nullptr) : Shrink(&mono, n, nullptr));
      EXPECT_EQ(Pixels(grey, 1), expectGrey) << "8-bit n " << n << (grow ? " grow" : " shrink");
      EXPECT_EQ(Pixels(mono, 255), expectMono) << "1-bit n " << n << (grow ? " grow" : " shrink");
    }
  }
}

TEST(MaskGrow, PlainGrowMatchesNaiveFilter) {
  std::mt19937 rng(8);
  CImage8 img(150, 97);
  img.Fill(TBpp8(0));
  for (int i = 0; i < 30; ++i) img.PixelSet(int(rng() % 150), int(rng() % 97), TBpp8(uint8_t(rng() % 256)));
  std::vector<int> in;
  for (int y = 0; y < 97; ++y)
    for (int x = 0; x < 150; ++x) in.push_back(img.PixelGet(x, y).v);
  Extend(&img, 3, nullptr);
  std::vector<int> out;
  for (int y = 0; y < 97; ++y)
    for (int x = 0; x < 150; ++x) out.push_back(img.PixelGet(x, y).v);
  EXPECT_EQ(out, Naive(in, 150, 97, 3, true));
}

TEST(MaskGrow, ShrinkClearsEverythingBeyondTheImageEdgeOnly) {
  // Bytes beyond the width inside edge tiles (a whole-tile fill writes them)
  // count as outside the image.
  CImageTile8 img;
  img.Resize(200, 150);
  ASSERT_TRUE(img.Fill(TBpp8(255)));
  ASSERT_TRUE(Shrink(&img, 1, nullptr));
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool frame = x == 0 || y == 0 || x == 199 || y == 149;
      ASSERT_EQ(img.PixelGet(x, y).v, frame ? 0 : 255) << x << "," << y;
    }
}

TEST(MaskGrow, GrowOfFullTilesReachesPastThem) {
  CImageTile8 img;
  img.Resize(400, 400);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) img.PixelSet(x, y, 255);
  ASSERT_TRUE(Extend(&img, 2, nullptr));
  EXPECT_EQ(img.PixelGet(257, 257).v, 255);
  EXPECT_EQ(img.PixelGet(258, 100).v, 0);
}

TEST(MaskGrow, WindowsWiderThanTheImage) {
  CImageTile8 img;
  img.Resize(50, 40);
  img.PixelSet(7, 9, 80);
  ASSERT_TRUE(Extend(&img, 1 << 30, nullptr));
  EXPECT_EQ(img.PixelGet(0, 0).v, 80);
  EXPECT_EQ(img.PixelGet(49, 39).v, 80);
  ASSERT_TRUE(Shrink(&img, 1 << 30, nullptr));
  EXPECT_TRUE(img.AllocatedRectDetail().IsNull());
}

testing_support::FakeClock* g_clock = nullptr;
int g_reports = 0;
int g_cancelAt = 0;

bool CancelAtReport(CProgressCallbackInfo) {
  g_clock->Advance(200);  // lets the next report through
  return ++g_reports < g_cancelAt;
}

TEST(MaskGrow, CancelLeavesTheImageAsItWas) {
  testing_support::FakeClock clock;
  g_clock = &clock;
  CImageTile8 img;
  img.Resize(kW, kH);  // 3 tile rows, 3 tile columns
  std::mt19937 rng(1);
  Blobs(img, rng, [](std::mt19937&) { return TBpp8(255); });
  const auto before = Pixels(img, 1);
  // The first report of the row pass, and the second of the column pass.
  for (int cancelAt : {1, 5}) {
    for (bool grow : {true, false}) {
      clock.Advance(1000);
      g_reports = 0;
      g_cancelAt = cancelAt;
      EXPECT_FALSE(grow ? Extend(&img, 4, CancelAtReport) : Shrink(&img, 4, CancelAtReport));
      EXPECT_EQ(g_reports, cancelAt);
      EXPECT_EQ(Pixels(img, 1), before);
    }
  }
  g_clock = nullptr;
}

size_t g_peak = 0;

bool NotePeak(CProgressCallbackInfo) {
  g_clock->Advance(200);
  g_peak = std::max(g_peak, testing_support::HeapBytesInUse());
  return true;
}

// The selection commands grow and shrink masks of whole canvases: between
// its source and its result a pass holds little more than one image more,
// not a full intermediate image as well.
TEST(MaskGrow, PassesHoldLittleMoreThanSourceAndResult) {
  testing_support::FakeClock clock;
  g_clock = &clock;
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(1024, 1024));
  ASSERT_TRUE(img.Fill(TBpp8(100)));
  const size_t image = size_t(img.TileCount()) * CImageTile8::kTileBytes;
  for (bool grow : {true, false}) {
    SCOPED_TRACE(grow ? "grow" : "shrink");
    CImageTile8 result;
    // Tiles come from the heap, not their pool, while a probe watches.
    testing_support::AllocationProbe watch;
    const size_t before = testing_support::HeapBytesInUse();
    g_peak = before;
    clock.Advance(1000);
    ASSERT_TRUE(grow ? Extend(img, &result, 4, NotePeak) : Shrink(img, &result, 4, NotePeak));
    EXPECT_LT(g_peak - before, image + image / 4) << "peak " << g_peak - before << " for an image of " << image;
  }
  g_clock = nullptr;
}

}  // namespace
}  // namespace neet
