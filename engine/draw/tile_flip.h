#pragma once
// Flips of a rectangle of a tiled image in place: Mirror reverses each row
// of the rectangle (pixel rect.x + k goes to rect.x + rect.w − 1 − k),
// UpsideDown each column (row rect.y + k goes to rect.y + rect.h − 1 − k).
// Used on whole layers and on a cut-out copy within the selection's
// rectangle.
//
// The rectangle (null: the whole image) is first cut to the image, so a
// rectangle reaching outside flips only the part inside, about the middle of
// that part. Rows move through the image's line cache a tile segment at a
// time; rows or row pairs without tiles are passed over, and a tile is
// created only where a non-zero pixel lands. progress, when given, hears of
// every row (Mirror) or row pair (UpsideDown); its answer is ignored. *lost,
// when given, is set when memory ran out (no row buffer, a tile that could
// not be made): the rectangle is then flipped in part or not at all.
#include "engine/base/progress.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

void Mirror(CImageTile32* image, const NRECT* rect, ProgressCallback progress, bool* lost = nullptr);
void Mirror(CImageTile8* image, const NRECT* rect, ProgressCallback progress, bool* lost = nullptr);
void Mirror(CImageTile1* image, const NRECT* rect, ProgressCallback progress, bool* lost = nullptr);

void UpsideDown(CImageTile32* image, const NRECT* rect, ProgressCallback progress, bool* lost = nullptr);
void UpsideDown(CImageTile8* image, const NRECT* rect, ProgressCallback progress, bool* lost = nullptr);
void UpsideDown(CImageTile1* image, const NRECT* rect, ProgressCallback progress, bool* lost = nullptr);

}  // namespace neet
