#pragma once
// Whole-image flips of tiled images (tiled_image.h), for the 32-, 8- and
// 1-bit instances. Both keep the image's size; pixels beyond the width or
// height inside edge tiles are not carried over, and the tile layout of the
// result follows the flipped content: a tile is created only where a
// non-zero pixel lands.
//
// progress may be null; it is reported once per tile row and cannot cancel.
#include "engine/base/progress.h"

namespace neet {

// Turns the image left to right: pixel (x, y) moves to (width − 1 − x, y).
// False (and the image unchanged) when the working copy cannot be made.
template <class Tile>
bool MirrorTile(Tile& image, ProgressCallback progress);

// Turns the image upside down: pixel (x, y) moves to (x, height − 1 − y).
template <class Tile>
bool UpsideDownTile(Tile& image, ProgressCallback progress);

}  // namespace neet
