#pragma once
// Small helpers shared by the files of the layer and the selection.
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/image/mipmap.h"
#include "engine/image/tiled_image.h"

namespace neet::layer_detail {

// Number of allocated tiles.
template <class Tile>
size_t AllocatedTiles(const Tile& image) {
  size_t n = 0;
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) n += image.TileGet(c, r) != nullptr;
  return n;
}

// True when at least one tile is allocated.
template <class Tile>
bool HasTiles(const Tile& image) {
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c)
      if (image.TileGet(c, r)) return true;
  return false;
}

// Allocated tiles of levels 1..7 of a mipmap.
template <class Mip>
size_t AllocatedLevelTiles(const Mip& mip) {
  size_t n = 0;
  for (int k = 1; k <= Mip::kLevels; ++k)
    if (const auto* level = mip.Level(k)) n += AllocatedTiles(*level);
  return n;
}

// Memory figures: bytes of one allocated tile of each depth (the 8-bit
// levels of a 1-bit mipmap count as 8-bit tiles).
inline constexpr uint64_t kBytesTile1 = 2048;
inline constexpr uint64_t kBytesTile8 = 16384;
inline constexpr uint64_t kBytesTile32 = 65536;

// Bytes of the allocated tiles of a 1-, 8- and 32-bit image and of the
// reduced levels of their mipmaps (a layer's or a vector object's images).
template <class Tile1, class Tile8, class Tile32, class Mip1, class Mip8, class Mip32>
uint64_t ImageSetBytes(const Tile1& image1, const Tile8& image8, const Tile32& image32, const Mip1& mip1,
                       const Mip8& mip8, const Mip32& mip32) {
  return kBytesTile1 * AllocatedTiles(image1) + kBytesTile8 * AllocatedTiles(image8) +
         kBytesTile32 * AllocatedTiles(image32) + kBytesTile8 * (AllocatedLevelTiles(mip1) + AllocatedLevelTiles(mip8)) +
         kBytesTile32 * AllocatedLevelTiles(mip32);
}

// a + b limited to the int32 range: offsets read from files are unbounded.
inline int32_t AddClamped(int64_t a, int64_t b) {
  return int32_t(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// The top-left corner of an upright w × h box (text, which does not turn)
// at (x, y) after a quarter turn of the W × H canvas, right (clockwise) or
// left: its centre goes where the turn takes it. The halves are whole
// pixels, truncated alike both ways, so that the turn back (an undo) gives
// the very corner it had; halves of the centre, rounded apiece, drift a
// pixel per turn when the box's sides differ in parity.
inline std::pair<int32_t, int32_t> UprightCornerAfterQuarterTurn(bool right, int64_t x, int64_t y, int64_t w,
                                                                 int64_t h, int64_t W, int64_t H) {
  const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const int64_t half = (w + h) / 2, lean = (w - h) / 2;
  if (right) return {clamp(H - y - half), clamp(x + lean)};
  return {clamp(y - lean), clamp(W - x - half)};
}

// Blit request of the plain copy (kind 0, full opacity).
template <class Pixel>
CBltInfo<Pixel> CopyRequest() {
  CBltInfo<Pixel> info;
  info.type = bltCopy;
  info.alpha = 255;
  return info;
}

}  // namespace neet::layer_detail

namespace neet::layer_detail {

// The destination pixels that show the source rectangle (x, y, w, h) when a
// whole source is stretched over a whole destination at scales sx, sy
// (destination over source size): an area-average pixel j reads the source
// span [j / sx, (j + 1) / sx), so the rectangle reaches the columns from
// floor(x sx) to ceil((x + w) sx) − 1; one pixel more on each side absorbs
// the fixed-point stepping of the stretch. The stretch clips it.
inline NRECT StretchedRect(int x, int y, int w, int h, double sx, double sy) {
  const double left = std::floor(x * sx) - 1, top = std::floor(y * sy) - 1;
  const double right = std::ceil((double(x) + w) * sx) + 1, bottom = std::ceil((double(y) + h) * sy) + 1;
  auto clampInt = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
  return NRECT(clampInt(left), clampInt(top), clampInt(right - left), clampInt(bottom - top));
}

}  // namespace neet::layer_detail
