#pragma once
// Edge anti-aliasing of hard 8-bit masks (FilterAA): the staircase edges
// that a flood fill or a grow leaves get ramps of partial values along each
// horizontal and vertical step, so that the filled result looks smooth.
//
// Reading P(x, y) as the mask value (0 outside the image or in a missing
// tile), a row pass and a column pass look for the places where a run of
// empty pixels lies beside a run of full (255) pixels in the neighbouring
// row or column, and lay a ramp over the empty run. The ramps are collected
// in a separate image and OR-ed into the mask at the end (bytewise OR), so
// the mask is only read while they are found.
//
// Ramp of count n pixels written from a start position along a row (X) or
// down a column (Y): with b = n + 2, f(j) = ⌊255 (j + 1) / b⌋ and
// half = ⌊n / 2⌋, pixel j (0 .. n − 1) gets the strength
//   type 0  f(j)                                     rising
//   type 1  2 f(j) for j < half, else 255 − 2 f(j − half)   rising, falling
//   type 2  255 − f(j)                               falling
//   type 3  255 − 2 f(j) for j < half, else 2 f(j − half)   falling, rising
// and is blended toward 255 at that strength: q = ⌊(255 a + (255 − a) q) / 255⌋
// (a = 255 writes 255). Pixels outside the image are skipped; tiles are
// created as needed; the position advances by n.
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Adds the ramps found within rect (null: the whole image) to the mask.
// True; false when memory for the ramps ran out (the mask then as it was,
// or, when only their merge fell short, holding part of them).
bool FilterAA(CImageTile8* mask, const NRECT* rect);

void FilterAAInterpolateX(CImageTile8& out, int type, int& x, int y, int count);
void FilterAAInterpolateY(CImageTile8& out, int type, int x, int& y, int count);

}  // namespace neet
