#pragma once
// The circle fills of the clone stamp and the smudge kinds, which move
// pixels instead of laying down a colour. Geometry as in circle_fill.h: a
// radius outside (0, 2000] or a box that misses the destination draws
// nothing (false); the box (trunc(x − r), trunc(y − r)) of side
// trunc(2r + 2) is visited row by row, top to bottom, left to right.
// Destination pixel (i, j) reads mask pixel (i + maskDx, j + maskDy); a mask
// pixel outside the mask or in a missing mask tile is 0 (not selected).
//
// FillCircleStamp (clone copy, 1/32 pixel): every pixel of the circle takes
// the destination's own pixel at (i + srcDx, j + srcDy), wrapped around the
// image, blended at p = a·s / 255, where s is the fade-table entry or the
// opacity (255 where the dither table lets a dithered pixel through) and a
// is s scaled by the edge coverage and the mask. The source is read while
// the circle is written, in visiting order. With blendAlpha a zero source
// never creates a tile; without it only existing tiles are written and 1-bit
// pixels ignore p (otherwise a bit is copied where p >= 128).
//
// FillCircleFinger32/8 (smudge, 1/8 pixel): every pixel takes the source
// pixel at (i + lastX − trunc(x), j + lastY − trunc(y)), clamped into the
// source, at strength g: the fade-table entry or the opacity, times
// m·(g + 1) / 256 under a mask (0 leaves the pixel), times the edge
// coverage. 8-bit: Div255(src·g + pixel·(255 − g)); raise-only requests
// leave pixels of 255; dither draws at 255 or not at all. 32-bit (above and
// dither ignored): without blendAlpha nothing is written; with protectAlpha
// the source is composited (PixelSetDA) and the pixel's alpha restored;
// otherwise the colour blends by source-over weights while the alpha moves
// straight toward the source's alpha. The rows are read from the
// destination and written back once each; the source must be another image
// (the smudge passes a snapshot of the layer).
#include "engine/draw/circle_fill.h"
#include "engine/image/tiled_image.h"

namespace neet {

bool FillCircleStamp(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                     const CCircleInfo<TBpp8>* info, int srcDx, int srcDy);
bool FillCircleStamp(CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                     const CCircleInfo<TBpp1>* info, int srcDx, int srcDy);

bool FillCircleFinger32(CImageTile32* dest, const CImageTile8* mask, const CImageTile32* source, int lastX, int lastY,
                        int maskDx, int maskDy, double x, double y, double r, const CCircleInfo<TBpp32>* info,
                        bool protectAlpha);
bool FillCircleFinger8(CImageTile8* dest, const CImageTile8* mask, const CImageTile8* source, int lastX, int lastY,
                       int maskDx, int maskDy, double x, double y, double r, const CCircleInfo<TBpp8>* info);

}  // namespace neet
