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

// The tiles an edit will write into, had before it records its step and
// put into the image after: a fill that found no memory for a tile half
// way would leave a half-filled layer behind a step that claims the whole
// fill, and tiles put in before the step would come back, empty, on undo.
template <class Image>
class TilesAhead {
 public:
  // Makes, aside, every tile the image (placed at ofsx, ofsy in the
  // document) lacks that a blend over the document rectangle `area` may
  // write into: under each tile of `mask` when given, else the whole area.
  // False when one cannot be had (the image is untouched either way).
  bool Make(Image& image, int ofsx, int ofsy, const NRECT& area, const CImageTile8* mask) {
    constexpr int kTile = Image::kTileSize;
    static_assert(CImageTile8::kTileSize == kTile, "mask tiles lie on the image's tile grid");
    m_spare.Free();
    m_made.clear();
    NRECT r = area;
    if (mask) r.Clip(mask->Width(), mask->Height());
    if (r.w <= 0 || r.h <= 0) return true;
    if (!m_spare.Resize(image.Width(), image.Height())) return false;
    // Makes the tiles under the document rectangle d.
    const auto makeUnder = [&](const NRECT& d) {
      const int left = d.x - ofsx, top = d.y - ofsy;
      if (left + d.w <= 0 || top + d.h <= 0) return true;
      const int c0 = std::max(left, 0) / kTile, r0 = std::max(top, 0) / kTile;
      const int c1 = std::min((left + d.w - 1) / kTile, image.TilesAcross() - 1);
      const int r1 = std::min((top + d.h - 1) / kTile, image.TilesDown() - 1);
      for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column) {
          if (image.TileGet(column, row) || m_spare.TileGet(column, row)) continue;
          if (!m_spare.TileAllocNC(column, row)) return false;
          m_made.emplace_back(column, row);
        }
      return true;
    };
    try {
      m_made.reserve(size_t(image.TilesAcross()) * size_t(image.TilesDown()));
      bool made = true;
      if (!mask) {
        made = makeUnder(r);
      } else {
        for (int row = r.y / kTile; made && row <= (r.y + r.h - 1) / kTile; ++row)
          for (int column = r.x / kTile; made && column <= (r.x + r.w - 1) / kTile; ++column) {
            if (!mask->TileGet(column, row)) continue;
            NRECT part;
            part.GetAnd(NRECT{column * kTile, row * kTile, kTile, kTile}, r);
            made = makeUnder(part);
          }
      }
      // The grid the tiles go into, made now: putting them in then needs
      // no memory.
      if (made && !m_made.empty()) {
        const auto [column, row] = m_made.front();
        made = image.TileMoveFrom(m_spare, column, row) && m_spare.TileMoveFrom(image, column, row);
      }
      if (!made) {
        m_spare.Free();
        m_made.clear();
      }
      return made;
    } catch (const std::bad_alloc&) {
      m_spare.Free();
      m_made.clear();
      return false;
    }
  }
  // Puts the tiles made into the image.
  void PutIn(Image& image) {
    for (const auto& [column, row] : m_made) image.TileMoveFrom(m_spare, column, row);
    m_made.clear();
    m_spare.Free();
  }

 private:
  Image m_spare;
  std::vector<std::pair<int, int>> m_made;
};

}  // namespace neet
