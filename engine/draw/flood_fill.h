#pragma once
// Flood fill: marks in an 8-bit mask the region of pixels that are connected
// to a seed pixel and have exactly the seed pixel's value. The bucket fill
// and the magic wand use it; the fill only produces the mask.
//
// Region: 4-connected (left, right, up, down; diagonal neighbours are not
// connected), cut to the limit rectangle when one is given. Pixels compare as
// whole values: 32-bit pixels as one word, 8-bit pixels as bytes, 1-bit
// pixels as bits; pixels in missing tiles read 0. FillBucket32 reads every
// pixel of alpha 0 as the word 0, so all fully transparent pixels are one
// value whatever their colour bytes.
//
// Mask: an 8-bit tiled image at least as large as the source. Every pixel of
// the region is set to `value` (tiles are created as needed). A mask pixel
// that is already non-zero counts as visited: it is neither entered nor
// changed, so callers normally pass an empty mask.
//
// Result: false, with the mask untouched, when the value is 0, the mask is
// smaller than the source, the seed lies outside the source or outside the
// limit rectangle, or (fast variant) the seed's row is missing; false too
// when memory runs out (working bits, or a tile of the mask: the mask may
// then hold part of the region); true otherwise, also when nothing was
// marked (a seed on a marked pixel).
//
// Cost: the source is read one row at a time (each row at most once), the
// region is walked in horizontal runs, and the pending seeds grow with the
// number of runs, not with the number of pixels. Working memory is one bit
// per pixel of the searched area.
#include <cstdint>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/draw/row_source.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

// Fill on rows of the document's merged image. withSelection is honoured
// only when the source has a selection (the rows then carry it, so the
// selection's edge stops the fill); without one the plain rows are read.
// The source may keep the rows it produced cached; the caller clears them.
bool FillBucketFast(CRowSource& source, CImageTile8& mask, int x, int y, uint8_t value, bool withSelection,
                    const NRECT* limit);

// 32-bit layer: every fully transparent pixel reads as the word 0.
bool FillBucket32(const CImageTile32& image, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit);
// Exact word equality, transparent pixels included.
bool FillBucket(const CImageTile32& image, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit);
bool FillBucket(const CImageTile8& image, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit);
bool FillBucket(const CImageTile1& image, CImageTile8& mask, int x, int y, uint8_t value, const NRECT* limit);

// Appends (x, y) to a list of seeds.
void BucketPushSeed(std::vector<IPOINT>& seeds, int x, int y);

}  // namespace neet
