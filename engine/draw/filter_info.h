#pragma once
// CFilterInfo: the parameter record of every filter on a tiled layer image,
// and the rules all those filters share.
//
// - rect chooses what to filter, in pixels of the filtered image. Filters
//   that walk tiles visit the tile range of GetFilterRange(rect) and treat a
//   visited tile whole (every pixel of it inside the image); the others treat
//   the pixels of rect inside the image.
// - mask, when set, limits the filter: mask value 0 leaves a pixel
//   unchanged, 255 applies the filter fully, values between blend. Image
//   pixel (x, y) reads the mask at (x + maskOffsetX, y + maskOffsetY); a
//   position outside the mask or in a missing mask tile reads 0. Masks are
//   only read.
// - A result of 0 is never written into a missing destination tile, so
//   filters do not create tiles only to hold zeros; writes outside the
//   destination are skipped.
// - Progress goes through CallbackPercent/CallbackStep; the answer is
//   ignored (filters cannot be cancelled).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engine/base/progress.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

struct CFilterInfo {
  ProgressCallback callback = nullptr;  // may be null
  NRECT rect;                           // region to filter
  CImageTile8* mask = nullptr;          // selection, borrowed; may be null
  int32_t maskOffsetX = 0;
  int32_t maskOffsetY = 0;
};

// The tiles the tile-walking filters visit for a rectangle: first column
// rect.x / 128, first row rect.y / 128 (truncating), and (size + 127) / 128 + 2
// columns and rows. Positions outside an image's tile grid are skipped by the
// walkers.
void GetFilterRange(const NRECT* rect, int& column, int& row, int& columns, int& rows);

// The mask value at image pixel (x, y): 255 without a mask; 0 outside the
// mask or in a missing mask tile.
inline uint8_t FilterMaskValue(const CFilterInfo* info, int x, int y) {
  if (!info->mask) return 255;
  return info->mask->PixelGet(x + info->maskOffsetX, y + info->maskOffsetY).v;
}

// Pixels x .. x + n − 1 of row y of a 32- or 8-bit tiled image into out:
// zero outside the image and in missing tiles.
template <class Tile>
void ReadTileSpan(const Tile& image, int x, int y, int n, typename Tile::PixelType* out) {
  using P = typename Tile::PixelType;
  if (n <= 0) return;
  // The part inside the image: [first, last).
  const int first = std::max(x, 0);
  const int last = int(std::min<long long>(static_cast<long long>(x) + n, image.Width()));
  if (unsigned(y) >= unsigned(image.Height()) || first >= last) {
    std::memset(static_cast<void*>(out), 0, sizeof(P) * size_t(n));
    return;
  }
  if (first > x) std::memset(static_cast<void*>(out), 0, sizeof(P) * size_t(first - x));
  for (int px = first; px < last;) {
    const int end = std::min(last, ((px >> 7) + 1) << 7);
    void* to = static_cast<void*>(out + (px - x));
    if (const auto* tile = image.TileGet(px >> 7, y >> 7))
      std::memcpy(to, tile->PixelAddressNC(px & 127, y & 127), sizeof(P) * size_t(end - px));
    else
      std::memset(to, 0, sizeof(P) * size_t(end - px));
    px = end;
  }
  if (last - x < n) std::memset(static_cast<void*>(out + (last - x)), 0, sizeof(P) * size_t(n - (last - x)));
}

// Writes pixels x .. x + n − 1 of row y (the part inside the image) from in,
// one tile segment at a time; a segment of zero pixels is written only into
// an existing tile. Pixels a caller means to leave alone must hold the
// image's own values. False when a segment with content found no memory
// for its tile (that segment is left out).
template <class Tile>
bool WriteTileSpan(Tile& image, int x, int y, int n, const typename Tile::PixelType* in) {
  using P = typename Tile::PixelType;
  if (n <= 0 || unsigned(y) >= unsigned(image.Height())) return true;
  bool stored = true;
  const int first = std::max(x, 0);
  const int last = int(std::min<long long>(static_cast<long long>(x) + n, image.Width()));
  for (int px = first; px < last;) {
    const int end = std::min(last, ((px >> 7) + 1) << 7);
    const size_t bytes = sizeof(P) * size_t(end - px);
    const P* from = in + (px - x);
    auto* tile = image.TileGet(px >> 7, y >> 7);
    if (!tile && tile_detail::AnyNonZero(reinterpret_cast<const uint8_t*>(from), bytes)) {
      tile = image.TileAllocNC(px >> 7, y >> 7);
      stored = stored && tile;
    }
    if (tile) std::memcpy(static_cast<void*>(tile->PixelAddressNC(px & 127, y & 127)), from, bytes);
    px = end;
  }
  return stored;
}

// The mask values of image pixels x .. x + count − 1 of row y into out; 255
// everywhere without a mask.
void FilterMaskSpan(const CFilterInfo* info, int x, int y, int count, uint8_t* out);

// Calls visit(column, row, index) for every tile position of the filter
// range that lies inside the image's tile grid, rows outer and columns
// inner; index counts every position of the range (also those skipped), from
// 1, and Total() gives their number, for progress.
class FilterTileRange {
 public:
  explicit FilterTileRange(const NRECT* rect) { GetFilterRange(rect, m_column, m_row, m_columns, m_rows); }
  int Total() const { return m_columns * m_rows; }
  template <class Tile, class Visit>
  void ForEach(const Tile& image, Visit&& visit) const {
    int index = 0;
    for (int r = m_row; r < m_row + m_rows; ++r)
      for (int c = m_column; c < m_column + m_columns; ++c) {
        ++index;
        if (unsigned(c) >= unsigned(image.TilesAcross()) || unsigned(r) >= unsigned(image.TilesDown())) continue;
        visit(c, r, index);
      }
  }

 private:
  int m_column = 0;
  int m_row = 0;
  int m_columns = 0;
  int m_rows = 0;
};

// The masked blend of the blurs, noise and mosaic: (v M + u (255 − M)) / 255
// truncated, on all four channels of a 32-bit pixel; M = 255 gives v, M = 0
// gives u.
inline TBpp32 FilterMaskBlend(TBpp32 v, TBpp32 u, int m) {
  if (m == 255) return v;
  const int im = 255 - m;
  return TBpp32{uint8_t((v.b * m + u.b * im) / 255), uint8_t((v.g * m + u.g * im) / 255),
                uint8_t((v.r * m + u.r * im) / 255), uint8_t((v.a * m + u.a * im) / 255)};
}
inline TBpp8 FilterMaskBlend(TBpp8 v, TBpp8 u, int m) {
  if (m == 255) return v;
  return TBpp8(uint8_t((v.v * m + u.v * (255 - m)) / 255));
}

// True when a tile touching the pixel rectangle [x0, x1) × [y0, y1) exists.
template <class Tile>
bool AnyTileInRect(const Tile& image, long long x0, long long y0, long long x1, long long y1) {
  const long long c0 = std::max<long long>(x0 >> 7, 0);
  const long long c1 = std::min<long long>((x1 - 1) >> 7, image.TilesAcross() - 1);
  const long long r0 = std::max<long long>(y0 >> 7, 0);
  const long long r1 = std::min<long long>((y1 - 1) >> 7, image.TilesDown() - 1);
  for (long long r = r0; r <= r1; ++r)
    for (long long c = c0; c <= c1; ++c)
      if (image.TileGet(int(c), int(r))) return true;
  return false;
}

// Runs a filter's work; false when memory for its buffers runs out (the
// image may then be left partly filtered), so no allocation failure escapes
// the engine.
template <class Work>
bool FilterGuard(Work&& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The frame of the in-place filters: core(copy, image) runs from a full copy
// of the image into the image, and the copy is released. False, with the
// image unchanged, when the copy cannot be made.
template <class Tile, class Core>
bool FilterOnCopy(Tile* image, Core&& core) {
  auto copy = std::make_unique<Tile>();
  if (!copy->Resize(image->Width(), image->Height()) || !copy->Copy(*image)) return false;
  core(copy.get(), image);
  return true;
}

}  // namespace neet
