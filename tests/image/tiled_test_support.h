#pragma once
// Helpers shared by the tests of tiled images, tile blits and mipmaps.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// The same picture with a different choice of stored empty tiles: every
// tile position stored (the picture's own pixels unchanged), or all-zero
// tiles stored at random positions. No operation may give a different
// result for these than for the picture with only its non-empty tiles
// stored: which empty tiles exist follows from a layer's history, not from
// anything a user sees.
template <class Tile>
void StoreEveryTile(Tile& image) {
  image.TileAllocPosRect(0, 0, image.Width(), image.Height());
}
template <class Tile>
void StoreSomeEmptyTiles(Tile& image) {
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c)
      if (!image.TileGet(c, r) && RandomInt(0, 2) == 0) image.TileAllocNC(c, r);
}

// 300 × 200: three by two tiles, the last ones partial.
constexpr int kTwinWidth = 300, kTwinHeight = 200;

template <class Tile>
struct StorageTwins {
  std::vector<std::unique_ptr<Tile>> images;  // [0]: only non-empty tiles stored
  std::vector<std::string> names;
};

// What the pictures of MakeStorageTwins hold.
enum class TwinContent {
  kCheckerboard,  // random patches in a checkerboard of tiles, so that every patch borders empty tiles
  kOneTile,       // random patches in the top left tile only
  kEverywhere,    // Ink() over the whole image
};

// The picture stored three ways: only its non-empty tiles, every tile, and
// some empty tiles besides its own.
template <class Tile>
StorageTwins<Tile> MakeStorageTwins(uint32_t seed, TwinContent content) {
  using P = typename Tile::PixelType;
  StorageTwins<Tile> twins;
  for (int kind = 0; kind < 3; ++kind) {
    auto image = std::make_unique<Tile>();
    EXPECT_TRUE(image->Resize(kTwinWidth, kTwinHeight));
    Srand(seed);
    if (content == TwinContent::kEverywhere) {
      for (int y = 0; y < kTwinHeight; ++y)
        for (int x = 0; x < kTwinWidth; ++x) image->PixelSet(x, y, Ink(P{}));
    } else {
      Scatter<P>(kTwinWidth, kTwinHeight, 16, *image);
      for (int r = 0; r < image->TilesDown(); ++r)
        for (int c = 0; c < image->TilesAcross(); ++c)
          if (content == TwinContent::kOneTile ? c + r > 0 : (c + r) % 2 == 1) image->TileFree(c, r);
    }
    if (kind == 1) StoreEveryTile(*image);
    if (kind == 2) StoreSomeEmptyTiles(*image);
    twins.images.push_back(std::move(image));
  }
  twins.names = {"sparse", "every tile stored", "some empty tiles stored"};
  return twins;
}

// Colour under alpha 0 is not part of a picture.
inline ::testing::AssertionResult SameVisible(const CImageTile32& a, const CImageTile32& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const TBpp32 p = a.PixelGet(x, y), q = b.PixelGet(x, y);
      if (!(p == q) && (p.a || q.a))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    }
  return ::testing::AssertionSuccess();
}
template <class Tile>
::testing::AssertionResult SameVisible(const Tile& a, const Tile& b) {
  return SamePixels(a, b);
}

}  // namespace neet::testing_tiles
