#pragma once
// Telling, before an edit records its undo step, whether it would change a
// pixel at all. An edit that would change nothing must leave no step (a push
// drops the redo steps) and no edit mark (closing would ask to save).
//
// Images are tiled (tiled_image.h); a missing tile reads as zeros. UI thread
// only: the probe uses the calling thread's line caches.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

// True when the two images (of one size) differ in a tile around the
// rectangle, widened outward to the tile grid.
template <class Image>
bool TilesDiffer(const Image& a, const Image& b, NRECT r) {
  constexpr int kTile = Image::kTileSize;
  r.Align(kTile);
  const int c0 = std::max(r.x / kTile, 0), c1 = std::min((r.x + r.w) / kTile, a.TilesAcross());
  const int r0 = std::max(r.y / kTile, 0), r1 = std::min((r.y + r.h) / kTile, a.TilesDown());
  for (int row = r0; row < r1; ++row)
    for (int column = c0; column < c1; ++column) {
      const auto* ta = a.TileGet(column, row);
      const auto* tb = b.TileGet(column, row);
      if (!ta && !tb) continue;
      const auto* pa = ta ? reinterpret_cast<const uint8_t*>(ta->PixelAddress(0, 0)) : nullptr;
      const auto* pb = tb ? reinterpret_cast<const uint8_t*>(tb->PixelAddress(0, 0)) : nullptr;
      if (!pa || !pb) {
        if (tile_detail::AnyNonZero(pa ? pa : pb, Image::kTileBytes)) return true;
      } else if (std::memcmp(pa, pb, Image::kTileBytes) != 0) {
        return true;
      }
    }
  return false;
}

// True when the two images (of one size, one byte a pixel) differ in a
// pixel of the rectangle, clipped to the images. The part of the edge tiles
// that lies beyond the image is not compared: an edit may leave there what
// it likes, and no one sees it.
template <class Image>
bool PixelsDiffer(const Image& a, const Image& b, const NRECT& rect) {
  static_assert(sizeof(typename Image::PixelType) == 1, "one byte a pixel");
  constexpr int kTile = Image::kTileSize;
  NRECT r = rect;
  r.Clip(a.Width(), a.Height());
  if (r.w <= 0 || r.h <= 0) return false;
  for (int row = r.y / kTile; row <= (r.y + r.h - 1) / kTile; ++row)
    for (int column = r.x / kTile; column <= (r.x + r.w - 1) / kTile; ++column) {
      const auto* ta = a.TileGet(column, row);
      const auto* tb = b.TileGet(column, row);
      if (!ta && !tb) continue;
      const int x0 = std::max(r.x, column * kTile) - column * kTile;
      const int x1 = std::min(r.x + r.w, (column + 1) * kTile) - column * kTile;
      const int y0 = std::max(r.y, row * kTile) - row * kTile;
      const int y1 = std::min(r.y + r.h, (row + 1) * kTile) - row * kTile;
      const size_t bytes = size_t(x1 - x0);
      for (int y = y0; y < y1; ++y) {
        const auto* pa = ta ? reinterpret_cast<const uint8_t*>(ta->PixelAddress(x0, y)) : nullptr;
        const auto* pb = tb ? reinterpret_cast<const uint8_t*>(tb->PixelAddress(x0, y)) : nullptr;
        if (!pa || !pb) {
          if (tile_detail::AnyNonZero(pa ? pa : pb, bytes)) return true;
        } else if (std::memcmp(pa, pb, bytes) != 0) {
          return true;
        }
      }
    }
  return false;
}

// True when blend(target, band) would change a pixel of the image, placed at
// (ofsx, ofsy) in the document, over the document rectangle `area`. The
// blend is run band by band (one tile row of the area, in document
// coordinates) on a scratch copy of the band's tiles, and the probe stops at
// the first band that differs: a change costs about one band, no change one
// extra pass. When the scratch image cannot be made it answers true.
template <class Image, class Blend>
bool WouldChange(Image& image, int ofsx, int ofsy, const NRECT& area, const Blend& blend) {
  constexpr int kTile = Image::kTileSize;
  Image probe;
  if (!probe.Resize(image.Width(), image.Height())) return true;
  const int bottom = area.y + area.h;
  for (int y = area.y; y < bottom; y += kTile) {
    const NRECT band{area.x, y, area.w, std::min(kTile, bottom - y)};
    const NRECT at{band.x - ofsx, band.y - ofsy, band.w, band.h};
    probe.Sync(image, &at);
    blend(probe, band);
    if (TilesDiffer(probe, image, at)) return true;
    probe.Clear();
  }
  return false;
}

}  // namespace neet
