#pragma once
// Grow and shrink of masks and monochrome images by a square window.
//
// Grow (Extend): every pixel takes the largest value within n pixels
// horizontally and vertically, the (2n + 1) × (2n + 1) square around it; a
// hard mask gains an n-pixel border with square corners. Shrink: every pixel
// takes the smallest value in the same square. Pixels outside the image read
// 0 in both, so a mask touching the image edge also shrinks away from it.
// On 1-bit images a set pixel counts as 255 and a clear one as 0: the grow
// sets every pixel within the square of a set pixel, the shrink clears every
// pixel within the square of a clear one.
//
// n <= 0 leaves the image unchanged. The tiled forms work in two separable
// passes (rows, then columns) into new images and replace the image only
// when both passes are done: a cancel from the progress callback (through
// CallbackPercent, 0..50 % for the rows, 50..100 % for the columns) returns
// false with the image as it was. They visit only the rows and columns of
// tiles that hold content, and cost O(log n) per pixel whatever n is.
#include "engine/base/progress.h"
#include "engine/image/image8.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Plain 8-bit image; the callback is told the progress but cannot cancel.
void Extend(CImage8* image, int n, ProgressCallback callback);

// False when the callback cancelled or working storage (a buffer, or a tile
// of the result) could not be had, the image unchanged either way; true
// otherwise.
bool Extend(CImageTile8* image, int n, ProgressCallback callback);
bool Extend(CImageTile1* image, int n, ProgressCallback callback);
bool Shrink(CImageTile8* image, int n, ProgressCallback callback);
bool Shrink(CImageTile1* image, int n, ProgressCallback callback);
// The same from a source into a result of its size, the source unchanged:
// for a caller that keeps the source until it takes the result, without a
// copy of its own. False as above (the result then holds nothing useful).
bool Extend(const CImageTile8& source, CImageTile8* result, int n, ProgressCallback callback);
bool Shrink(const CImageTile8& source, CImageTile8* result, int n, ProgressCallback callback);

}  // namespace neet
