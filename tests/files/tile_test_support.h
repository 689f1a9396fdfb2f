#pragma once
// Helpers for the tests of the tile streams and the undo tile packer:
// whole-tile fills and a tile-for-tile comparison of two tiled images.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/image/tiled_image.h"

namespace neet::testing_tiles {

template <class Tile>
uint8_t* TileBytesOf(Tile& image, int column, int row) {
  auto* tile = image.TileGet(column, row);
  return tile ? reinterpret_cast<uint8_t*>(tile->PixelAddress(0, 0)) : nullptr;
}
template <class Tile>
const uint8_t* TileBytesOf(const Tile& image, int column, int row) {
  const auto* tile = image.TileGet(column, row);
  return tile ? reinterpret_cast<const uint8_t*>(tile->PixelAddress(0, 0)) : nullptr;
}

// Creates tile (column, row) and fills every byte from a small xorshift
// generator seeded by seed, so that it compresses badly and is not flat.
template <class Tile>
void NoiseTile(Tile& image, int column, int row, uint32_t seed) {
  ASSERT_NE(image.TileAlloc(column, row), nullptr);
  uint8_t* bytes = TileBytesOf(image, column, row);
  uint32_t s = seed * 2654435761u + 1;
  for (size_t i = 0; i < Tile::kTileBytes; ++i) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    bytes[i] = uint8_t(s >> 11);
  }
}

// Creates tile (column, row) with every byte equal to value.
template <class Tile>
void ByteTile(Tile& image, int column, int row, uint8_t value) {
  ASSERT_NE(image.TileAlloc(column, row), nullptr);
  std::memset(TileBytesOf(image, column, row), value, Tile::kTileBytes);
}

// The same size, the same tiles allocated, and every allocated tile the
// same bytes (also beyond the image's right and bottom edges).
template <class Tile>
::testing::AssertionResult SameTiles(const Tile& a, const Tile& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int r = 0; r < a.TilesDown(); ++r)
    for (int c = 0; c < a.TilesAcross(); ++c) {
      const uint8_t* p = TileBytesOf(a, c, r);
      const uint8_t* q = TileBytesOf(b, c, r);
      if ((p == nullptr) != (q == nullptr))
        return ::testing::AssertionFailure()
               << "tile " << c << "," << r << (p ? " only in the first" : " only in the second");
      if (p && std::memcmp(p, q, Tile::kTileBytes) != 0)
        return ::testing::AssertionFailure() << "tile " << c << "," << r << " differs";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace neet::testing_tiles
