#pragma once
// Small images shared by the filter tests: reproducible random content in
// chosen tiles, plain copies for reference computations, and comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/draw/filter_info.h"
#include "engine/image/tiled_image.h"

namespace neet::filter_fixtures {

// A plain copy of a tiled image, row-major, zero where tiles are missing.
template <class Tile>
std::vector<typename Tile::PixelType> Plain(const Tile& image) {
  std::vector<typename Tile::PixelType> out(size_t(image.Width()) * image.Height());
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out[size_t(y) * image.Width() + x] = image.PixelGet(x, y);
  return out;
}

// Random pixels in every tile (c, r) for which keep(c, r) is true; alpha
// values include 0 (with non-zero colour) and 255.
template <class Keep>
void FillRandom(CImageTile32& image, uint32_t seed, Keep keep) {
  std::mt19937 random(seed);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      if (!keep(x / 128, y / 128)) continue;
      const uint32_t v = random();
      TBpp32 p{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
      if ((v & 7) == 0) p.a = 0;
      if ((v & 7) == 1) p.a = 255;
      image.PixelSet(x, y, p);
    }
}

template <class Keep>
void FillRandom(CImageTile8& image, uint32_t seed, Keep keep) {
  std::mt19937 random(seed);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (keep(x / 128, y / 128)) image.PixelSet(x, y, TBpp8(uint8_t(random())));
}

// Alpha 255 for every pixel of the existing tiles.
inline void MakeOpaque(CImageTile32& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.TileGet(x / 128, y / 128)) {
        TBpp32 p = image.PixelGet(x, y);
        p.a = 255;
        image.PixelSet(x, y, p);
      }
}

// A filter request for the rectangle, without mask or progress.
inline CFilterInfo InfoFor(NRECT rect) {
  CFilterInfo info;
  info.rect = rect;
  return info;
}

// Every pixel of the tiled image equals the plain one; a missing tile must
// correspond to pixels that hold nothing (32-bit: alpha 0; 8-bit: 0).
template <class Tile>
void ExpectEqual(const Tile& image, const std::vector<typename Tile::PixelType>& expected) {
  int mismatches = 0;
  for (int y = 0; y < image.Height() && mismatches < 10; ++y)
    for (int x = 0; x < image.Width() && mismatches < 10; ++x) {
      const auto want = expected[size_t(y) * image.Width() + x];
      const auto got = image.PixelGet(x, y);
      bool same;
      if constexpr (std::is_same_v<typename Tile::PixelType, TBpp32>)
        same = image.TileGet(x / 128, y / 128) ? got == want : want.a == 0;
      else
        same = got.v == want.v;
      if (!same) {
        ++mismatches;
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
      }
    }
}

}  // namespace neet::filter_fixtures
