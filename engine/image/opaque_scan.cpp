#include "engine/image/opaque_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace neet {

namespace {

// Alpha is the fourth byte of each pixel: two pixels per 64-bit word.
constexpr uint64_t kAlphaMask = 0xFF000000FF000000ull;

// True when the first count pixels of the row are all opaque. The row is
// and-ed whole before the one test, so the loop has no branch per pixel.
bool RowOpaque(const TBpp32* row, int count) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(row);
  const int words = count / 2;
  uint64_t all = kAlphaMask;
  for (int i = 0; i < words; ++i) {
    uint64_t w;
    std::memcpy(&w, bytes + size_t(i) * 8, 8);
    all &= w;
  }
  if ((all & kAlphaMask) != kAlphaMask) return false;
  return (count & 1) == 0 || row[count - 1].a == 255;
}

}  // namespace

bool IsFullyOpaque(const CImageTile32& image) {
  constexpr int kTile = CImageTile32::kTileSize;
  if (image.Width() <= 0 || image.Height() <= 0) return false;
  for (int r = 0; r < image.TilesDown(); ++r) {
    const int rows = std::min(kTile, image.Height() - r * kTile);
    for (int c = 0; c < image.TilesAcross(); ++c) {
      const CImage32* tile = image.TileGet(c, r);
      if (!tile) return false;
      const int cols = std::min(kTile, image.Width() - c * kTile);
      for (int y = 0; y < rows; ++y)
        if (!RowOpaque(tile->PixelAddressNC(0, y), cols)) return false;
    }
  }
  return true;
}

}  // namespace neet
