#include "engine/image/tile_transform.h"

#include <algorithm>

#include "engine/image/tiled_image.h"

namespace neet {

namespace {

// Rebuilds image from a copy of itself, moving pixel (x, y) to
// (mirrorX ? width − 1 − x : x, mirrorY ? height − 1 − y : y).
template <class Tile>
bool Flip(Tile& image, bool mirrorX, bool mirrorY, ProgressCallback progress) {
  constexpr int T = Tile::kTileSize;
  Tile copy;
  // Without a complete copy nothing is cleared: the image keeps its pixels.
  if (!copy.Copy(image)) return false;
  image.Clear();
  const int width = image.Width();
  const int height = image.Height();
  for (int r = 0; r < copy.TilesDown(); ++r) {
    for (int c = 0; c < copy.TilesAcross(); ++c) {
      const auto* tile = copy.TileGet(c, r);
      if (!tile) continue;
      const int x1 = std::min(c * T + T, width);
      const int y1 = std::min(r * T + T, height);
      for (int y = r * T; y < y1; ++y) {
        const int ty = mirrorY ? height - 1 - y : y;
        for (int x = c * T; x < x1; ++x)
          image.PixelSet(mirrorX ? width - 1 - x : x, ty, tile->PixelGetNC(x - c * T, y - r * T));
      }
    }
    CallbackStep(progress, r, copy.TilesDown());
  }
  return true;
}

}  // namespace

template <class Tile>
bool MirrorTile(Tile& image, ProgressCallback progress) {
  return Flip(image, true, false, progress);
}

template <class Tile>
bool UpsideDownTile(Tile& image, ProgressCallback progress) {
  return Flip(image, false, true, progress);
}

template bool MirrorTile(CImageTile32&, ProgressCallback);
template bool MirrorTile(CImageTile8&, ProgressCallback);
template bool MirrorTile(CImageTile1&, ProgressCallback);
template bool UpsideDownTile(CImageTile32&, ProgressCallback);
template bool UpsideDownTile(CImageTile8&, ProgressCallback);
template bool UpsideDownTile(CImageTile1&, ProgressCallback);

}  // namespace neet
