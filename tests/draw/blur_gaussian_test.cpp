#include "engine/draw/blur_gaussian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/draw/filter_fixtures.h"

namespace neet {
namespace blur_gaussian_test {

using namespace filter_fixtures;

// The blur computed the direct way, one pixel and one tap at a time, with
// 64-bit sums: horizontal pass into an empty image, vertical pass back.
struct Reference {
  int w, h;
  NRECT rect;
  std::vector<int64_t> weights;
  int r;

  Reference(int width, int height, NRECT area, double sigma) : w(width), h(height), rect(area) {
    r = sigma > 0 ? int(3.0 * sigma) : 0;
    for (int i = 0; i <= r; ++i) weights.push_back(int64_t(64.0 * std::exp(-double(i) * i / (2 * sigma * sigma))));
    weights[0] = 64;
  }

  // One line of n pixels at stride `step` starting at `first`.
  void Line(const std::vector<TBpp32>& in, std::vector<TBpp32>& out, size_t first, size_t step, int n) const {
    bool any = false;
    for (int i = 0; i < n; ++i) any |= in[first + i * step].Value() != 0;
    if (!any) return;
    for (int i = 0; i < n; ++i) {
      int64_t sb = 0, sg = 0, sr = 0, sa = 0, sw = 0;
      for (int m = -r; m <= r; ++m) {
        if (i + m < 0 || i + m >= n) continue;
        const TBpp32 p = in[first + (i + m) * step];
        const int64_t f = weights[std::abs(m)], g = f * p.a;
        sb += g * p.b, sg += g * p.g, sr += g * p.r, sa += g, sw += f;
      }
      out[first + i * step] =
          sa == 0 ? TBpp32{} : TBpp32{uint8_t(sb / sa), uint8_t(sg / sa), uint8_t(sr / sa), uint8_t(sa / sw)};
    }
  }
  void Line(const std::vector<TBpp8>& in, std::vector<TBpp8>& out, size_t first, size_t step, int n) const {
    bool any = false;
    for (int i = 0; i < n; ++i) any |= in[first + i * step].v != 0;
    if (!any) return;
    for (int i = 0; i < n; ++i) {
      int64_t s = 0, t = 0;
      for (int m = -r; m <= r; ++m)
        if (i + m >= 0 && i + m < n)
          s += weights[std::abs(m)] * in[first + (i + m) * step].v, t += weights[std::abs(m)];
      out[first + i * step] = TBpp8(uint8_t(s == 0 ? 0 : s / t));
    }
  }

  template <class P>
  std::vector<P> Blur(std::vector<P> image) const {
    const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.w, w);
    const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.h, h);
    std::vector<P> temp(image.size(), P{});
    for (int y = y0; y < y1; ++y) Line(image, temp, size_t(y) * w + x0, 1, x1 - x0);
    for (int x = x0; x < x1; ++x) Line(temp, image, size_t(y0) * w + x, w, y1 - y0);
    return image;
  }
};

// Tiles (0, 0), (2, 0) and (1, 1) hold content; the others are missing.
bool SparseTiles(int c, int r) { return (c + r) % 2 == 0 && !(c == 0 && r == 1); }

TEST(GaussBlur, EqualsDirectConvolutionWithTheSameIntegerKernel) {
  struct Case {
    double sigma;
    NRECT rect;
  };
  const Case cases[] = {
      {2.5, {0, 0, 300, 200}},    // whole image
      {6.0, {20, 10, 250, 170}},  // rectangle edge acts as the image edge
      {0.2, {0, 0, 300, 200}},    // radius 0: alpha-0 pixels become 0
      {40.0, {-30, 50, 400, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sigma " << c.sigma);
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(300, 200));
    FillRandom(image, 7, SparseTiles);
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(300, 200));
    FillRandom(grey, 9, SparseTiles);
    const Reference ref(300, 200, c.rect, c.sigma);
    const auto want = ref.Blur(Plain(image));
    const auto wantGrey = ref.Blur(Plain(grey));
    const CFilterInfo info = InfoFor(c.rect);
    GaussBlur(&info, &image, c.sigma);
    GaussBlur(&info, &grey, c.sigma);
    ExpectEqual(image, want);
    ExpectEqual(grey, wantGrey);
  }
}

TEST(GaussBlur, OpaqueAreasEqualDirectConvolution) {
  // Opaque lines are summed from the plain channels; the result must not
  // change. Part of the image is transparent, so both ways meet.
  for (double sigma : {3.0, 12.0}) {
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(300, 200));
    FillRandom(image, 13, [](int c, int r) { return c < 2 || r > 0; });
    MakeOpaque(image);
    FillRandom(image, 14, [](int c, int r) { return c == 2 && r == 0; });
    const NRECT rect(0, 0, 300, 200);
    const auto want = Reference(300, 200, rect, sigma).Blur(Plain(image));
    const CFilterInfo info = InfoFor(rect);
    GaussBlur(&info, &image, sigma);
    ExpectEqual(image, want);
  }
}

TEST(GaussBlur, SeparatePassesEqualTheWholeBlur) {
  const NRECT rect(15, 0, 260, 190);
  const CFilterInfo info = InfoFor(rect);
  for (double sigma : {1.5, 9.0}) {
    CImageTile32 image, byPasses, temp;
    ASSERT_TRUE(image.Resize(300, 200));
    FillRandom(image, 17, SparseTiles);
    for (int x = 0; x < 300; ++x) image.PixelSet(x, 130, TBpp32{9, 8, 7, 255});
    ASSERT_TRUE(byPasses.Copy(image));
    ASSERT_TRUE(temp.Resize(300, 200));
    GaussBlur(&info, &image, sigma);
    GaussBlurX(&info, &byPasses, &temp, sigma);
    GaussBlurY(&info, &temp, &byPasses, sigma);
    byPasses.Optimize(&rect);
    ExpectEqual(byPasses, Plain(image));

    CImageTile8 grey, greyPasses, greyTemp;
    ASSERT_TRUE(grey.Resize(300, 200));
    FillRandom(grey, 18, SparseTiles);
    ASSERT_TRUE(greyPasses.Copy(grey));
    ASSERT_TRUE(greyTemp.Resize(300, 200));
    GaussBlur(&info, &grey, sigma);
    GaussBlurXAuto(&info, &greyPasses, &greyTemp, sigma);
    GaussBlurYAuto(&info, &greyTemp, &greyPasses, sigma);
    ExpectEqual(greyPasses, Plain(grey));
  }
}

// A wide image of many strips, so that strips computed side by side on
// workers meet kept columns from earlier groups, also with a kernel wider
// than a strip.
TEST(GaussBlur, WideImagesEqualTheReference) {
  for (double sigma : {4.0, 50.0}) {
    const int w = 2300, h = 24;
    const NRECT rect(5, 0, w - 10, h);
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(w, h));
    FillRandom(image, 23, [](int c, int) { return c % 3 != 1; });
    const Reference ref(w, h, rect, sigma);
    const std::vector<TBpp32> want = ref.Blur(Plain(image));
    const CFilterInfo info = InfoFor(rect);
    GaussBlur(&info, &image, sigma);
    ExpectEqual(image, want);
  }
}

// Radii of hundreds of pixels, as the blur brush at its largest asks for,
// across and down, over transparent, partly transparent and opaque lines
// and inside a rectangle whose edge acts as the image's edge: the very
// pixels of the direct convolution.
TEST(GaussBlur, WideRadiiEqualTheReference) {
  for (double sigma : {95.0, 160.0}) {
    SCOPED_TRACE(testing::Message() << "sigma " << sigma);
    const int w = 330, h = 320;
    const NRECT rect(-5, 12, w, h - 20);
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(w, h));
    FillRandom(image, 31, [](int c, int r) { return c != 1 || r != 1; });
    MakeOpaque(image);
    FillRandom(image, 32, [](int c, int r) { return c == 0 && r == 2; });
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(w, h));
    FillRandom(grey, 33, SparseTiles);
    const Reference ref(w, h, rect, sigma);
    const auto want = ref.Blur(Plain(image));
    const auto wantGrey = ref.Blur(Plain(grey));
    const CFilterInfo info = InfoFor(rect);
    GaussBlur(&info, &image, sigma);
    GaussBlur(&info, &grey, sigma);
    ExpectEqual(image, want);
    ExpectEqual(grey, wantGrey);
  }
}

TEST(GaussBlur, SumsBeyond32BitsStayExact) {
  // sigma 500 over a 1600-pixel row: the weights add up to about 80000, so
  // light opaque colours sum to about 80000 × 255 × 230, more than 32 bits
  // hold.
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(1600, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 1600; ++x)
      image.PixelSet(x, y, TBpp32{uint8_t(200 + x % 56), uint8_t(255 - y), uint8_t(210 + (x * 7) % 46), 255});
  const NRECT all(0, 0, 1600, 6);
  const auto want = Reference(1600, 6, all, 500.0).Blur(Plain(image));
  const CFilterInfo info = InfoFor(all);
  GaussBlur(&info, &image, 500.0);
  ExpectEqual(image, want);
}

TEST(GaussBlur, FlatImagesStayFlatAndEmptyOnesEmpty) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(260, 140));
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(260, 140));
  const TBpp32 colour{30, 140, 250, 200};
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 260; ++x) image.PixelSet(x, y, colour), grey.PixelSet(x, y, TBpp8(77));
  const CFilterInfo info = InfoFor(NRECT(0, 0, 260, 140));
  GaussBlur(&info, &image, 7.0);
  GaussBlur(&info, &grey, 7.0);
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 260; ++x) {
      ASSERT_EQ(image.PixelGet(x, y), colour) << x << "," << y;
      ASSERT_EQ(grey.PixelGet(x, y).v, 77) << x << "," << y;
    }

  CImageTile32 empty;
  ASSERT_TRUE(empty.Resize(300, 300));
  GaussBlur(&info, &empty, 5.0);
  EXPECT_TRUE(empty.AllocatedRect().IsNull());
}

TEST(GaussBlur, MaskZeroKeepsPixelsAndFullMaskEqualsUnmasked) {
  CImageTile32 image, masked;
  ASSERT_TRUE(image.Resize(300, 200));
  FillRandom(image, 11, SparseTiles);
  ASSERT_TRUE(masked.Copy(image));
  CImageTile8 grey, maskedGrey;
  ASSERT_TRUE(grey.Resize(300, 200));
  FillRandom(grey, 12, SparseTiles);
  ASSERT_TRUE(maskedGrey.Copy(grey));
  const auto before = Plain(image);
  const auto beforeGrey = Plain(grey);

  // Mask 255 over the left 150 columns (mask coordinates are shifted by 10),
  // 0 on the right.
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(320, 220));
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 160; ++x) mask.PixelSet(x, y, TBpp8(255));
  CFilterInfo info = InfoFor(NRECT(0, 0, 300, 200));
  GaussBlur(&info, &image, 3.0);
  GaussBlur(&info, &grey, 3.0);
  info.mask = &mask;
  info.maskOffsetX = 10;
  info.maskOffsetY = 10;
  GaussBlur(&info, &masked, 3.0);
  GaussBlur(&info, &maskedGrey, 3.0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      const size_t i = size_t(y) * 300 + x;
      if (x >= 150) {
        ASSERT_EQ(masked.PixelGet(x, y), before[i]) << x << "," << y;
        ASSERT_EQ(maskedGrey.PixelGet(x, y).v, beforeGrey[i].v) << x << "," << y;
      } else if (x < 140) {  // the whole kernel reach lies under mask 255
        ASSERT_EQ(masked.PixelGet(x, y), image.PixelGet(x, y)) << x << "," << y;
        ASSERT_EQ(maskedGrey.PixelGet(x, y).v, grey.PixelGet(x, y).v) << x << "," << y;
      }
    }
}

}  // namespace
}  // namespace neet
