#pragma once
// Whole-image flips of tiled images (tiled_image.h), for the 32-, 8- and
// 1-bit instances. Both keep the image's size; pixels beyond the width or
// height inside edge tiles are not carried over, and the tile layout of the
// result follows the flipped content: a tile is created only where a
// non-zero pixel lands.
//
// progress may be null; it is reported once per tile row and cannot cancel.
#include <algorithm>

#include "engine/base/progress.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Turns the image left to right: pixel (x, y) moves to (width − 1 − x, y).
// False (and the image unchanged) when the working copy cannot be made.
template <class Tile>
bool MirrorTile(Tile& image, ProgressCallback progress);

// Turns the image upside down: pixel (x, y) moves to (x, height − 1 − y).
template <class Tile>
bool UpsideDownTile(Tile& image, ProgressCallback progress);

namespace tile_detail {

// Rebuilds image, which holds no tiles yet (cleared or freshly resized), from
// `copy` of its old W × H self: every non-zero pixel (x, y) of the copy goes
// to to(x, y, W, H), a struct with x and y. Only the copy's tiles are
// visited and zero pixels are not written, so no tile is made for them.
// Progress after each tile row of the copy.
template <class Tile, class To>
void RebuildFromCopy(Tile& image, const Tile& copy, To to, ProgressCallback progress) {
  constexpr int T = Tile::kTileSize;
  const int W = copy.Width(), H = copy.Height();
  for (int r = 0; r < copy.TilesDown(); ++r) {
    for (int c = 0; c < copy.TilesAcross(); ++c) {
      const auto* tile = copy.TileGet(c, r);
      if (!tile) continue;
      const int x1 = std::min(c * T + T, W), y1 = std::min(r * T + T, H);
      for (int y = r * T; y < y1; ++y) {
        for (int x = c * T; x < x1; ++x) {
          const auto v = tile->PixelGetNC(x - c * T, y - r * T);
          if (IsZeroPixel(v)) continue;
          const auto p = to(x, y, W, H);
          image.PixelSet(p.x, p.y, v);
        }
      }
    }
    CallbackStep(progress, r, copy.TilesDown());
  }
}

}  // namespace tile_detail

}  // namespace neet
