#pragma once
// Motion blur of 32- and 8-bit tiled images: every pixel becomes the mean of
// the source along a straight line through it.
//
// With n = floor(2 length), the 2n + 1 samples k = −n .. n lie half a pixel
// apart: sample k of pixel (x, y) is the source pixel
// (x + ((k dx) >> 16), y + ((k dy) >> 16)) with dx = floor(cos(angle) 32768)
// and dy = floor(sin(angle) 32768), the shifts rounding toward minus
// infinity; the line spans ±length pixels. Only samples inside the source
// count (c of them), a missing tile as transparent pixels, so the result does
// not depend on which empty tiles are stored:
//   32-bit: colour = sum(a c) / sum(a), alpha = sum(a) / c; when every
//           counted alpha is 0 the pixel gets alpha 0 and the colour bytes of
//           sample n if that one counted (else 0); 0 when c is 0;
//   8-bit:  value = sum(v) / c, 0 when c is 0.
// The tiles of GetFilterRange(info->rect) are treated whole; a tile is passed
// over when no source tile within reach of its samples exists. With a mask M
// the result is FilterMaskBlend(blurred, source pixel, M).
//
// True; false only when memory for the working buffers runs out (the image
// may then be partly blurred).
#include "engine/draw/filter_info.h"
#include "engine/image/tiled_image.h"

namespace neet {

// In place: runs the core from a copy of the image into the image.
bool MotionBlur(const CFilterInfo* info, CImageTile32* image, double length, double angle);
bool MotionBlur(const CFilterInfo* info, CImageTile8* image, double length, double angle);
// From source into destination (two different images of the same size).
bool MotionBlur(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, double length, double angle);
bool MotionBlur(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, double length, double angle);

}  // namespace neet
