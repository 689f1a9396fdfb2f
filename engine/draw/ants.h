#pragma once
// CAnts: the marching-ants outline of a selection: the pixel edges between
// selected and unselected pixels of an 8-bit tiled mask, rebuilt whenever the
// selection changes, plus the drawing state that the view sets before each
// tick of the ants timer.
//
// Edges (TAntsData, 12 bytes): a vertical edge at (x, y) is the left side of
// pixel (x, y), the line from image point (x, y) to (x, y + 1); a horizontal
// edge at (x, y) is its top side, from (x, y) to (x + 1, y). Edges on the
// right and bottom border of the mask have x = maskW or y = maskH. A pixel is
// selected when its value is not 0; pixels outside the mask or in missing
// tiles count as unselected.
//
// The list holds every boundary edge once, followed by the edges of the
// mask's own border a second time (a selected pixel in the first or last row
// or column adds its outer side again); drawing an edge twice changes nothing.
// The order is not part of the contract.
//
// Size: a dithered selection has up to two edges per pixel, so the list is
// bounded. An outline of more than maxEdges edges, or one whose storage
// cannot be allocated, leaves the list empty (no ants are drawn; the mask is
// not touched) and the call returns false. Nothing throws.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image/tiled_image.h"

namespace neet {

struct TAntsData {
  int32_t x = 0;
  int32_t y = 0;
  bool vertical = false;
};
static_assert(sizeof(TAntsData) == 12);

template <class TMask>
class CAnts {
 public:
  // 2^24 edges (192 MiB): hundreds of times the outline of a canvas-sized
  // lasso selection, far less than the two edges per pixel of a dithered one
  // (tens of millions of edges, each drawn on every tick of the ants timer).
  static constexpr size_t kMaxEdges = size_t(1) << 24;

  // Rebuilds the list as the boundary of the selected pixels of the mask and
  // records its size in maskW, maskH. A mask without tiles gives an empty
  // list. False, with an empty list, when the outline would exceed maxEdges
  // or cannot be stored.
  bool GetRegion(const TMask& mask, size_t maxEdges = kMaxEdges);
  // Rebuilds the list as the outline of the rectangle (x, y, w, h): the top
  // and bottom sides at y and y + h, the left and right sides at x and x + w.
  // maskW, maskH come from the mask. An empty rectangle gives an empty list;
  // false, with an empty list, when a side lies beyond the 32-bit range or
  // the outline would exceed kMaxEdges or cannot be stored.
  bool GetRegionRect(const TMask& mask, int x, int y, int w, int h);

  std::vector<TAntsData> edges;
  // Client rectangle in which ants may be drawn.
  int clipX = 0;
  int clipY = 0;
  int clipW = 0;
  int clipH = 0;
  // Size of the mask the edges were computed for.
  int maskW = 0;
  int maskH = 0;
  // Extra client offset.
  int ofsX = 0;
  int ofsY = 0;
  // Rotation applied when drawing (the negated view rotation), in radians.
  double angle = 0.0;
  double zoom = 1.0;
  // The view is mirrored horizontally.
  bool mirrored = false;
};

extern template class CAnts<CImageTile8>;

}  // namespace neet
