#pragma once
// Drawing a selection's marching ants into a picture of the view.
//
// Each edge of the outline is placed at its image point turned by the ants'
// angle (the negated view rotation) and scaled by their zoom, offset by
// (ox + ofsX, oy + ofsY) — the client position of image point (0, 0) — and
// mirrored about that point when the view is mirrored. At zoom ≥ 1 an edge is
// a run of ceil(zoom) pixels along its side, turned likewise; below zoom 1 it
// is one pixel. Edges on the mask's right and bottom border are drawn one
// pixel inside. Only edges whose placed point lies in the clip rectangle are
// drawn, and no pixel outside it (or outside the image) is ever written, so
// bands kept apart by the clip (the rulers) stay intact.
//
// Dashes: a pixel takes colour2 when (phase + c) has bit 2 set, else colour1,
// c being its coordinate along the edge's screen direction (y for vertical
// edges, x for horizontal ones, swapped when the view is nearer a quarter
// turn than upright): 4 pixels of each colour with period 8, moving one pixel
// per phase step. Phases 0 and 8 give the same picture, phase 4 swaps the
// colours.
#include "engine/draw/ants.h"
#include "engine/image/image32.h"
#include "engine/image/pixel.h"

namespace neet {

// Draws the outline into the image with the ants' drawing state (clip,
// offsets, angle, zoom, mirror). The angle is first brought into [0, 2π) by
// one wrap and stored back.
void PutRegionFast(CAnts<CImageTile8>& ants, CImage32& image, int phase, TBpp32 colour1, TBpp32 colour2,
                   int ox, int oy);

}  // namespace neet
