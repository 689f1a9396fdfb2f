#pragma once
// Helpers shared by the tests of tiled images, tile blits and mipmaps.
#include <cstring>

#include <gtest/gtest.h>

#include "engine/image/tiled_image.h"
#include "platform/os/random.h"

namespace neet::testing_tiles {

template <class Tile>
int CountTiles(const Tile& image) {
  int n = 0;
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) n += image.TileGet(c, r) != nullptr;
  return n;
}

// A non-zero pixel of each depth.
inline TBpp32 Ink(TBpp32) { return Bpp32(0xff102030); }
inline TBpp8 Ink(TBpp8) { return TBpp8(200); }
inline TBpp1 Ink(TBpp1) { return TBpp1(1); }

// lo .. hi − 1 from the project's generator.
inline int RandomInt(int lo, int hi) { return lo + (Rand() * (kRandMax + 1) + Rand()) % (hi - lo); }

// A random pixel; a third of the 32-bit ones opaque, some fully transparent.
inline TBpp32 RandomPixel(TBpp32) {
  TBpp32 p = Bpp32(uint32_t(Rand()) << 17 ^ uint32_t(Rand()) << 2 ^ uint32_t(Rand()));
  const int kind = RandomInt(0, 6);
  if (kind < 2) p.a = 255;
  if (kind == 2) p.a = 0;
  return p;
}
inline TBpp8 RandomPixel(TBpp8) { return TBpp8(uint8_t(RandomInt(0, 3) == 0 ? 255 : RandomInt(0, 256))); }
inline TBpp1 RandomPixel(TBpp1) { return TBpp1(uint8_t(RandomInt(0, 2))); }

// Sets a zeroed plain image.
template <class Image>
void Zero(Image& image) {
  std::memset(static_cast<void*>(image.PixelAddress(0, 0)), 0, image.BlockBytes());
}

// Random pixels in random rectangles, leaving most tiles empty; the same
// pixels go into every image given.
template <class P, class... Images>
void Scatter(int width, int height, int patches, Images&... images) {
  for (int i = 0; i < patches; ++i) {
    const int x0 = RandomInt(0, width), y0 = RandomInt(0, height);
    const int w = RandomInt(1, 90), h = RandomInt(1, 60);
    for (int y = y0; y < y0 + h && y < height; ++y)
      for (int x = x0; x < x0 + w && x < width; ++x) {
        const P v = RandomPixel(P{});
        (images.PixelSet(x, y, v), ...);
      }
  }
}

// Every pixel of a and b inside the image equal; stops at the first
// difference.
template <class A, class B>
::testing::AssertionResult SamePixels(const A& a, const B& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.PixelGet(x, y) == b.PixelGet(x, y)))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
  return ::testing::AssertionSuccess();
}

}  // namespace neet::testing_tiles
