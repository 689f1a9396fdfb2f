/*
 * Checks mirror and upside-down flips of tiled images against a per-pixel rule, and blits from
 * several depths onto a 1-bit tiled image. CheckFlips fills an image, copies it, flips a rectangle
 * in place and compares every pixel with the copy. The blit test carries one 1-bit target through
 * all its steps, so later expectations rest on bits set earlier.
 */
#include "engine/draw/tile_flip.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/image/tile_blit.h"

namespace neet {
namespace {

int Tiles(const CImageTile8& img) {
  int n = 0;
  for (int r = 0; r < img.TilesDown(); ++r)
    for (int c = 0; c < img.TilesAcross(); ++c) n += img.TileGet(c, r) != nullptr;
  return n;
}

template <class Tiled, class Random>
void Scatter(Tiled& img, std::mt19937& rng, Random value) {
  // The random draws are arguments of one call, whose order of evaluation the language leaves
  // open, so images can differ between compilers; the checks hold either way because they compare
  // with a copy.
  for (int i = 0; i < 3000; ++i)
    img.PixelSet(int(rng() % unsigned(img.Width())), int(rng() % unsigned(img.Height())), value(rng));
}

// Flips of rectangles of random images against the pixel rule, for every
// depth; the rectangles include ones reaching past the image, which flip
// only their part inside it.
template <class Tiled, class Random>
void CheckFlips(Random value) {
  std::mt19937 rng(4);
  const NRECT rects[] = {NRECT(0, 0, 300, 260), NRECT(37, 11, 201, 130), NRECT(100, 50, 1, 90),
                         NRECT(-40, -30, 1000, 1000)};
  for (const NRECT& rect : rects)
    for (bool mirror : {true, false}) {
      Tiled img, before;
      img.Resize(300, 260);
      Scatter(img, rng, value);
      before.Copy(img);
      if (mirror)
        Mirror(&img, &rect, nullptr);
      else
        UpsideDown(&img, &rect, nullptr);
      NRECT r;
      // The flip axis comes from the clipped rectangle: the last one shrinks to the whole image,
      // so column 0 trades places with column 299.
      r.GetAnd(rect, NRECT(0, 0, 300, 260));
      for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x) {
          int sx = x, sy = y;
          // The first column takes from the last: with x 37 and width 201, column 37 reads 2 × 37
          // + 201 - 1 - 37 = 237.
          if (r.Inside(x, y)) (mirror ? sx : sy) = mirror ? 2 * r.x + r.w - 1 - x : 2 * r.y + r.h - 1 - y;
          ASSERT_EQ(img.PixelGet(x, y), before.PixelGet(sx, sy)) << (mirror ? "mirror " : "flip ") << x << "," << y;
        }
    }
}

TEST(TileFlip, FlipsMatchThePixelRuleAtEveryDepth) {
  CheckFlips<CImageTile32>([](std::mt19937& r) { return Bpp32(uint32_t(r())); });
  CheckFlips<CImageTile8>([](std::mt19937& r) { return TBpp8(uint8_t(r())); });
  CheckFlips<CImageTile1>([](std::mt19937& r) { return TBpp1(uint8_t(r() & 1)); });
}

TEST(TileFlip, EmptyAreasCreateNoTiles) {
  CImageTile8 img;
  img.Resize(512, 512);
  img.PixelSet(5, 5, 9);
  // The only set pixel lies left of this rectangle, so both flips find just missing tiles here and
  // must leave them missing.
  const NRECT right(256, 0, 256, 512);
  Mirror(&img, &right, nullptr);
  UpsideDown(&img, &right, nullptr);
  EXPECT_EQ(Tiles(img), 1);
}

TEST(TileFlip, MonochromeBlitsBetweenTiledImages) {
  CImageTile8 grey;
  grey.Resize(200, 10);
  grey.PixelSet(150, 3, 127);
  grey.PixelSet(151, 3, 128);
  CImageTile1 mono;
  mono.Resize(200, 10);
  CBltInfo<TBpp1> info;
  info.type = bltOr;
  EXPECT_TRUE(BltTT(&info, mono, 0, 0, grey, 0, 0, 200, 10));
  EXPECT_EQ(mono.PixelGet(150, 3).v, 0);
  EXPECT_EQ(mono.PixelGet(151, 3).v, 1);
  // A destination origin wholly outside: nothing to do.
  EXPECT_FALSE(BltTT(&info, mono, 300, 0, grey, 0, 0, 200, 10));
  // XOR twice restores the destination.
  CImageTile1 pattern;
  pattern.Resize(200, 10);
  for (int x = 0; x < 200; x += 3) pattern.PixelSet(x, 4, 1);
  CImageTile1 copy;
  copy.Copy(mono);
  info.type = bltXor;
  BltTT(&info, mono, 0, 0, pattern, 0, 0, 200, 10);
  EXPECT_EQ(mono.PixelGet(3, 4).v, 1);
  BltTT(&info, mono, 0, 0, pattern, 0, 0, 200, 10);
  for (int x = 0; x < 200; ++x) ASSERT_EQ(mono.PixelGet(x, 4).v, copy.PixelGet(x, 4).v);
  // 32-bit onto 1-bit: light opaque pixels clear, dark ones set.
  CImageTile32 colour;
  colour.Resize(200, 10);
  // The target still holds the bit the OR blit set at (151, 3), as the XOR passes touched row 4
  // alone, so reading 0 there shows a real clear.
  colour.PixelSet(151, 3, Bpp32(0xffffffff));
  colour.PixelSet(20, 3, Bpp32(0xff101010));
  CBltInfo<TBpp1> normal;
  normal.type = bltNormal;
  EXPECT_TRUE(BltTT(&normal, mono, 0, 0, colour, 0, 0, 200, 10));
  EXPECT_EQ(mono.PixelGet(151, 3).v, 0);
  EXPECT_EQ(mono.PixelGet(20, 3).v, 1);
}

}  // namespace
}  // namespace neet
