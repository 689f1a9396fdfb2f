#include "engine/draw/texture_fill.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/texture_fill_sampling.h"

namespace neet {
namespace {

// A 5 × 3 grey texture whose texel (x, y) holds 10 + 40x + 3y.
CImageTile8 GreyTexture() {
  CImageTile8 tex;
  tex.Resize(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) tex.PixelSet(x, y, TBpp8(uint8_t(10 + 40 * x + 3 * y)));
  return tex;
}
int Texel(int x, int y) { return 10 + 40 * (((x % 5) + 5) % 5) + 3 * (((y % 3) + 3) % 3); }

// On an empty 8-bit target a grey texture at full strength leaves each
// pixel holding the texel it took.
CImageTile8 FillGrey(const CFilterTextureInfo& info, int width = 40, int height = 20, NRECT rect = NRECT()) {
  const CImageTile8 tex = GreyTexture();
  CImageTile8 target;
  target.Resize(width, height);
  if (rect.IsNull()) rect = NRECT(0, 0, width, height);
  CDither dither;
  FilterTexture8(nullptr, &target, nullptr, rect, nullptr, &tex, 5, 3, &info, dither);
  return target;
}

TEST(TextureFill, PlacementOfWholeTexels) {
  CFilterTextureInfo repeat;
  const CImageTile8 tiled = FillGrey(repeat);
  CFilterTextureInfo once;
  once.tile = false;
  const CImageTile8 single = FillGrey(once);
  CFilterTextureInfo shifted;
  shifted.offsetX = -1;
  const CImageTile8 moved = FillGrey(shifted);
  CFilterTextureInfo turned;
  turned.rotation = std::acos(-1.0) / 2;  // u = y, v = −x
  const CImageTile8 rotated = FillGrey(turned);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(tiled.PixelGet(x, y).v, Texel(x, y)) << x << "," << y;
      ASSERT_EQ(single.PixelGet(x, y).v, x < 5 && y < 3 ? Texel(x, y) : 0) << x << "," << y;
      ASSERT_EQ(moved.PixelGet(x, y).v, Texel(x - 1, y)) << x << "," << y;
      ASSERT_EQ(rotated.PixelGet(x, y).v, Texel(y, -x)) << x << "," << y;
    }
}

// A target whose origin lies at offsetX on the page (a moved layer) takes
// what the page has there, at any zoom and angle: pixel x of the moved
// target equals pixel x + 3 of a target at the page's origin.
TEST(TextureFill, AMovedTargetKeepsThePatternOnThePage) {
  const double quarter = std::acos(-1.0) / 2;
  for (const double zoom : {1.0, 2.0, 0.5})
    for (const double rotation : {0.0, quarter}) {
      CFilterTextureInfo plain;
      plain.zoom = zoom;
      plain.rotation = rotation;
      CFilterTextureInfo moved = plain;
      moved.offsetX = 3;
      const CImageTile8 page = FillGrey(plain, 40, 20);
      const CImageTile8 layer = FillGrey(moved, 37, 20);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 37; ++x)
          ASSERT_EQ(layer.PixelGet(x, y).v, page.PixelGet(x + 3, y).v)
              << "zoom " << zoom << " rotation " << rotation << " at " << x << "," << y;
    }
}

// A texture that stands for a pattern twice its size (a halved copy) repeats
// at the period given, on the turned path too.
TEST(TextureFill, TheGivenPeriodHoldsTurnedOrNot) {
  const CImageTile8 tex = GreyTexture();
  CDither dither;
  for (const double rotation : {0.0, std::acos(-1.0) / 2}) {
    CFilterTextureInfo info;
    info.rotation = rotation;
    CImageTile8 target;
    target.Resize(40, 20);
    FilterTexture8(nullptr, &target, nullptr, NRECT(0, 0, 40, 20), nullptr, &tex, 10, 6, &info, dither);
    const auto half = [](int n) { return n >= 0 ? n / 2 : -((1 - n) / 2); };  // floor(n / 2)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        const int expected = rotation == 0 ? Texel(half(x), half(y)) : Texel(half(y), half(-x));
        ASSERT_EQ(target.PixelGet(x, y).v, expected) << rotation << " at " << x << "," << y;
      }
  }
}

TEST(TextureFill, FarPixelsAtSmallZoomStayExact) {
  // u = 6553600 x reaches past 32 bits long before x = 40000.
  CFilterTextureInfo info;
  info.zoom = 0.01;
  const CImageTile8 target = FillGrey(info, 40010, 2, NRECT(39990, 0, 20, 2));
  for (int x = 39990; x < 40010; ++x) ASSERT_EQ(target.PixelGet(x, 1).v, Texel(100 * x, 100)) << x;
  // A zoom of 0 fills nothing.
  info.zoom = 0;
  EXPECT_TRUE(FillGrey(info).AllocatedRect().IsNull());
}

TEST(TextureFill, BilinearSamplesWeighByAlpha) {
  CImageTile32 tex;
  tex.Resize(2, 1);
  tex.PixelSet(0, 0, Bpp32(0xffff0000));
  tex.PixelSet(1, 0, Bpp32(0x00ffffff));  // transparent white
  TBpp32 out;
  ASSERT_TRUE(PixelGetAALoop(&tex, 0x8000, 0, out));
  EXPECT_EQ(out.r, 255);
  EXPECT_EQ(out.g, 0);
  EXPECT_LT(out.a, 255);
  CImageTile32 clear;
  clear.Resize(2, 2);
  clear.PixelSet(0, 0, Bpp32(0x00ffffff));
  ASSERT_TRUE(PixelGetAALoop(&clear, 0x8000, 0x8000, out));
  EXPECT_EQ(out.Value(), 0u);
  // 1-bit coverage: full on a set texel, none off the texture.
  CImageTile1 mono;
  mono.Resize(4, 4);
  mono.PixelSet(1, 1, 1);
  TBpp8 cover;
  ASSERT_TRUE(PixelGetAA1(&mono, 1 << 16, 1 << 16, cover));
  EXPECT_EQ(cover.v, 255);
  EXPECT_FALSE(PixelGetAA1(&mono, -1, 0, cover));
  EXPECT_FALSE(PixelGetAA1(&mono, 4 << 16, 0, cover));
  ASSERT_TRUE(PixelGetAALoop1(&mono, (5 << 16) + 0x8000, (5 << 16), cover));  // wraps to (1.5, 1)
  EXPECT_EQ(cover.v, (255 * 128) >> 8);
}

TEST(TextureFill, HueShift) {
  CFilterTextureInfo info;
  info.hueShift = 120;
  CImageTile32 small;
  small.Resize(256, 255);
  CImageTile32 large;
  large.Resize(256, 256);
  EXPECT_FALSE(IsFillTextureSlow(&small, &info));
  EXPECT_TRUE(IsFillTextureSlow(&large, &info));
  // Red turns green and grey stays grey, whether the texture is shifted
  // once into the cache or per sample.
  for (CImageTile32* tex : {&small, &large}) {
    tex->PixelSet(0, 0, Bpp32(0xffff0000));
    tex->PixelSet(1, 0, Bpp32(0xff808080));
    CImageTile32 target;
    target.Resize(2, 1);
    CDither dither;
    FilterTexture32(&target, nullptr, nullptr, NRECT(0, 0, 2, 1), nullptr, tex, tex->Width(), tex->Height(), &info,
                    dither);
    EXPECT_EQ(target.PixelGet(0, 0), Bpp32(0xff00ff00));
    EXPECT_EQ(target.PixelGet(1, 0), Bpp32(0xff808080));
  }
  CImageTile32 cache;
  EXPECT_TRUE(CreateFilterTextureCache(cache, &small, &info));
  EXPECT_FALSE(CreateFilterTextureCache(cache, &large, &info));
}

TEST(TextureFill, MonochromeTargets) {
  CDither dither;
  dither.SetType(ditherThreshold);
  // Grey texture onto a 1-bit layer only adds dots.
  CImageTile8 grey;
  grey.Resize(2, 1);
  grey.PixelSet(0, 0, 0);
  grey.PixelSet(1, 0, 200);
  CImageTile1 mono;
  mono.Resize(2, 1);
  mono.PixelSet(0, 0, 1);
  CFilterTextureInfo info;
  FilterTexture8(nullptr, nullptr, &mono, NRECT(0, 0, 2, 1), nullptr, &grey, 2, 1, &info, dither);
  EXPECT_EQ(mono.PixelGet(0, 0).v, 1);
  EXPECT_EQ(mono.PixelGet(1, 0).v, 1);
  // A colour texture clears bits where the screen says no ink and the
  // strength is at least 128.
  CImageTile32 colour;
  colour.Resize(3, 1);
  colour.PixelSet(0, 0, Bpp32(0xffffffff));  // white: no ink
  colour.PixelSet(1, 0, Bpp32(0x7fffffff));  // too weak to count
  colour.PixelSet(2, 0, Bpp32(0xff000000));  // black: ink
  CImageTile1 target;
  target.Resize(3, 1);
  target.PixelSet(0, 0, 1);
  target.PixelSet(1, 0, 1);
  FilterTexture32(nullptr, nullptr, &target, NRECT(0, 0, 3, 1), nullptr, &colour, 3, 1, &info, dither);
  EXPECT_EQ(target.PixelGet(0, 0).v, 0);
  EXPECT_EQ(target.PixelGet(1, 0).v, 1);
  EXPECT_EQ(target.PixelGet(2, 0).v, 1);
  // 1-bit textures onto 1-bit layers drop the anti-aliasing.
  CImageTile1 dots;
  dots.Resize(2, 2);
  dots.PixelSet(0, 0, 1);
  info.antiAlias = true;
  CImageTile1 onto;
  onto.Resize(4, 4);
  FilterTexture1(nullptr, nullptr, &onto, NRECT(0, 0, 4, 4), nullptr, &dots, 2, 2, &info);
  EXPECT_FALSE(info.antiAlias);
  EXPECT_EQ(onto.PixelGet(2, 2).v, 1);
  EXPECT_EQ(onto.PixelGet(1, 2).v, 0);
}

TEST(TextureFill, MaskAndLockedAlpha) {
  CImageTile8 tex;
  tex.Resize(1, 1);
  tex.PixelSet(0, 0, 255);
  CImageTile8 mask;
  mask.Resize(20, 20);
  mask.PixelSet(12, 11, 128);
  CImageTile32 target;
  target.Resize(10, 10);
  target.PixelSet(5, 5, Bpp32(0xffffffff));
  CFilterTextureInfo info;
  info.maskOffsetX = 10;
  info.maskOffsetY = 10;
  info.protectAlpha = true;
  CDither dither;
  FilterTexture8(&target, nullptr, nullptr, NRECT(0, 0, 10, 10), &mask, &tex, 1, 1, &info, dither);
  EXPECT_EQ(target.PixelGet(2, 1).Value(), 0u);  // covered, but locked alpha 0
  info.protectAlpha = false;
  FilterTexture8(&target, nullptr, nullptr, NRECT(0, 0, 10, 10), &mask, &tex, 1, 1, &info, dither);
  EXPECT_EQ(target.PixelGet(2, 1).a, (129 * 255) >> 8);
  EXPECT_EQ(target.PixelGet(5, 5), Bpp32(0xffffffff));  // mask 0 there
}

}  // namespace
}  // namespace neet
