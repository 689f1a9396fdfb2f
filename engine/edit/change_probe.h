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
#include <new>
#include <utility>
#include <vector>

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

// Makes, before an edit records its step, every missing tile of the image
// (placed at ofsx, ofsy in the document) that a blend over the document
// rectangle `area` may write into: under each tile of `mask` when given,
// else the whole area. A fill that found no memory for a tile half way
// would leave a half-filled layer behind a step that claims the whole
// fill. False when a tile cannot be had; the tiles made here are deleted
// again, so the image is as it was.
template <class Image>
bool MakeTilesFor(Image& image, int ofsx, int ofsy, const NRECT& area, const CImageTile8* mask) {
  constexpr int kTile = Image::kTileSize;
  static_assert(CImageTile8::kTileSize == kTile, "mask tiles lie on the image's tile grid");
  NRECT r = area;
  if (mask) r.Clip(mask->Width(), mask->Height());
  if (r.w <= 0 || r.h <= 0) return true;
  std::vector<std::pair<int, int>> made;
  const auto undo = [&] {
    for (const auto& [column, row] : made) image.TileFree(column, row);
    return false;
  };
  // Makes the image's tiles under the document rectangle d.
  const auto makeUnder = [&](const NRECT& d) {
    const int left = d.x - ofsx, top = d.y - ofsy;
    const int c0 = std::max(left, 0) / kTile, r0 = std::max(top, 0) / kTile;
    const int c1 = std::min((left + d.w - 1) / kTile, image.TilesAcross() - 1);
    const int r1 = std::min((top + d.h - 1) / kTile, image.TilesDown() - 1);
    if (left + d.w <= 0 || top + d.h <= 0) return true;
    for (int row = r0; row <= r1; ++row)
      for (int column = c0; column <= c1; ++column) {
        if (image.TileGet(column, row)) continue;
        made.emplace_back(column, row);
        if (!image.TileAllocNC(column, row)) {
          made.pop_back();
          return false;
        }
      }
    return true;
  };
  try {
    made.reserve(size_t(image.TilesAcross()) * size_t(image.TilesDown()));
    if (!mask) return makeUnder(r) || undo();
    for (int row = r.y / kTile; row <= (r.y + r.h - 1) / kTile; ++row)
      for (int column = r.x / kTile; column <= (r.x + r.w - 1) / kTile; ++column) {
        if (!mask->TileGet(column, row)) continue;
        NRECT tile{column * kTile, row * kTile, kTile, kTile};
        NRECT part;
        part.GetAnd(tile, r);
        if (!makeUnder(part)) return undo();
      }
  } catch (const std::bad_alloc&) {
    return undo();
  }
  return true;
}

}  // namespace neet
