#include "engine/image/tile_transform.h"

namespace neet {

namespace {

struct Point {
  int x;
  int y;
};

// Rebuilds image from a copy of itself, moving pixel (x, y) to
// (mirrorX ? width − 1 − x : x, mirrorY ? height − 1 − y : y).
template <class Tile>
bool Flip(Tile& image, bool mirrorX, bool mirrorY, ProgressCallback progress) {
  Tile copy;
  // Without a complete copy nothing is cleared: the image keeps its pixels.
  if (!copy.Copy(image)) return false;
  image.Clear();
  auto to = [mirrorX, mirrorY](int x, int y, int W, int H) {
    return Point{mirrorX ? W - 1 - x : x, mirrorY ? H - 1 - y : y};
  };
  tile_detail::RebuildFromCopy(image, copy, to, progress);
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
