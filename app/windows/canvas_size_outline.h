#pragma once
// What the canvas-size dialog draws and picks, without Qt: the red outline
// of the new canvas over the document's thumbnail, and the anchor cell of a
// press on the 3 × 3 picker.
#include "engine/image/rect.h"

namespace canvas_size {

// The preview box the thumbnail is fitted and centred in.
inline constexpr int kPreviewWidth = 125;
inline constexpr int kPreviewHeight = 137;

// Inclusive corners of the outline, in preview pixels.
struct Outline {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Outline&) const = default;
};

// The thumbnail's place in the preview: the document fitted into the box
// (neet::FitRect) and centred by integer halves.
neet::NRECT ThumbnailPlace(int docW, int docH);

// The outline of a width × height canvas placed at anchor (0..8, reading
// order) over a docW × docH document whose thumbnail lies at fit. The sizes
// are the dialog's pixel doubles: truncated and clamped to 1..32760 before
// any arithmetic, so a typed "1e300" draws the largest canvas. An extent
// below 2 pixels is drawn as 1. An anchor outside 0..8 counts as the centre.
Outline CanvasSizeOutline(int docW, int docH, double width, double height, int anchor, const neet::NRECT& fit);

// The anchor of a press at (x, y) on a picker image pickerWidth wide (cells
// of pickerWidth / 3): column and row clamped to 0..2, since the widget may
// be larger than its image (scaled interfaces).
int AnchorAt(int x, int y, int pickerWidth);

}  // namespace canvas_size
