#pragma once
// Screen-tone rendering of 8-bit layers: the grey image (coverage 0..255) is
// turned into 1-bit tone pixels by the halftone cells, tile by tile, on
// worker threads.
//
// The screen is fixed to document coordinates: a layer whose image starts at
// the (non-positive) offset (ox, oy) renders image pixel (X, Y) as the cells'
// pixel (px + X, py + Y), the phase (px, py) coming from GetHalftoneOffset,
// so moving a layer's origin along the tile grid does not shift its dots.
//
// Threads: the tone tiles are created on the calling thread before the
// workers start; each worker writes only its own tile and reads only its grey
// tile and the cells. At most 12 workers run at once: tile i of the work list
// goes to worker slot i mod 12, so the list runs in groups of 12 tiles.
#include "engine/draw/halftone.h"
#include "engine/image/image1.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Workers of one tone rendering at most.
constexpr int kHalftoneWorkers = 12;

// The phase of the screen for an image starting at (offsetX, offsetY): with
// period = cell width (doubled for circular dots, whose cells alternate),
// px = period − ((−offsetX) mod period) when offsetX is negative and the
// remainder is not 0, else 0; py likewise with the cell height.
void GetHalftoneOffset(const CHalftoneData& cells, int offsetX, int offsetY, int& px, int& py);

// Renders tile (column, row): bit i of row j of the tone tile becomes
// DitherPixel(px + 128 column + i, py + 128 row + j, grey value) at the
// phase of the offsets. Both tiles are 128 × 128.
void UpdateHalftone_Tile(const CHalftoneData& cells, CImage1& toneTile, const CImage8& greyTile, int column,
                         int row, int offsetX, int offsetY);

// Renders the tone of the rectangle (clipped to the grey image, widened to
// the tile grid): tiles where the grey image has a tile get a tone tile,
// tone tiles where it has none are freed. A tone tile that cannot be
// created (memory, or a tone image smaller than the grey one) is left out.
// False when the rectangle misses the grey image.
bool UpdateHalftone(const CHalftoneData& cells, CImageTile1& tone, const CImageTile8& grey, int x, int y, int w,
                    int h, int offsetX, int offsetY);

}  // namespace neet
