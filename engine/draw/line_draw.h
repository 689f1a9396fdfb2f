#pragma once
// One-pixel-wide straight lines between two points given in doubles:
// DrawLine (hard, one opacity) and DrawLineAA (anti-aliased by the slope,
// opacity ramping from a0 at the first point to a1 at the second).
//
// Targets T: CImage32 and the window surface CImageViewWin32 (pixels by
// CImage32::PixelSetDA: a transparent pixel takes the colour with its alpha
// scaled by the opacity, an opaque colour at 255 replaces the pixel, an
// opaque pixel gets the normal blend, any other the destination-alpha
// blend), and the tiled images CImageTile32, CImageTile8 and CImageTile1
// (pixels by the tile write rule of polygon_tile_fill.h; a 1-bit pixel takes
// the colour bit where the opacity is at least 128). A coverage opacity of 0
// writes nothing.
//
// Clipping: ClipLine against (0, 0, width, height). A line is x-major when
// |x0 − x1| > |y0 − y1| (ties are y-major); its major coordinate is clipped,
// the minor one is not: pixels outside the image are dropped when written.
// The result is false when the line lies wholly beyond one edge or an end is
// not a finite number, true otherwise.
//
// DrawLine (x-major; y-major with the axes exchanged): n = trunc(x1) + 1 −
// trunc(x0) pixels from x = trunc(x0 + 0.5), the minor coordinate stepping
// by the slope and rounded to the nearest row; a run from x0 = 0.6 to
// x1 = 2.4 draws x = 1, 2, 3.
//
// DrawLineAA: the clipped ends are truncated to whole pixels (the
// anti-aliasing comes from the slope only); the minor position and the
// opacity step in 16.16 fixed point, and each step writes two pixels across
// the minor axis: (x, yi) at a × (255 − f) / 255 and (x, yi + 1) at
// a × f / 255, f the minor fraction in 1/256.
//
// DrawLineAA2: a two-pixel-wide DrawLineAA at one opacity between the
// truncated ends, drawn again one pixel further along the minor axis: one
// row down for an x-major line, one column right otherwise. False when
// neither pass drew.
#include <cstdint>

namespace neet {

template <class T>
bool DrawLine(T* img, double x0, double y0, double x1, double y1, typename T::Pixel colour, uint8_t opacity);

template <class T>
bool DrawLineAA(T* img, double x0, double y0, uint8_t a0, double x1, double y1, uint8_t a1, typename T::Pixel colour);

template <class T>
bool DrawLineAA2(T* img, double x0, double y0, double x1, double y1, typename T::Pixel colour, uint8_t opacity);

}  // namespace neet
