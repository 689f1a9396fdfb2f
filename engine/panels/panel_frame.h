#pragma once
// The one-pixel rectangle outline that the panels draw around cells,
// swatches and markers, and the checkerboard they show under transparent
// pictures.
#include <cstdint>

#include "engine/image/image32.h"

namespace neet {

// Outlines the rectangle from (x, y) to (x + ex, y + ey), both corners
// included, with four DrawLine strokes of the colour at the opacity: the top
// and bottom rows across the whole width, then the left and right columns
// between them, so that no corner pixel is blended twice. Extents below 1
// count as 1. Clipped to the image.
void DrawPanelFrame(CImage32* image, int x, int y, int ex, int ey, TBpp32 colour, uint8_t opacity);

// Writes a checkerboard of cell × cell squares over the rectangle (x, y, w,
// h), clipped to the image: the square at (x, y) is `first`, its neighbours
// `second`. Any cell size of 1 or more.
void FillPanelChecker(CImage32* image, int x, int y, int w, int h, int cell, TBpp32 first, TBpp32 second);

}  // namespace neet
