#pragma once
// The one-pixel rectangle outline that the panels draw around cells,
// swatches and markers.
#include <cstdint>

#include "engine/image/image32.h"

namespace neet {

// Outlines the rectangle from (x, y) to (x + ex, y + ey), both corners
// included, with four DrawLine strokes of the colour at the opacity: the top
// and bottom rows across the whole width, then the left and right columns
// between them, so that no corner pixel is blended twice. Extents below 1
// count as 1. Clipped to the image.
void DrawPanelFrame(CImage32* image, int x, int y, int ex, int ey, TBpp32 colour, uint8_t opacity);

}  // namespace neet
