#pragma once
// Flips of a rectangle of a plain image in place: Mirror reverses each row
// of the rectangle (pixel rect.x + k goes to rect.x + rect.w − 1 − k),
// UpsideDown each column (row rect.y + k goes to rect.y + rect.h − 1 − k).
// The plain-image counterparts of tile_flip.h, used on thumbnails and
// previews.
//
// The rectangle (null: the whole image) is first cut to the image, so a
// rectangle reaching outside flips only the part inside. progress, when
// given, hears of every row (Mirror) or column (UpsideDown) in percent; its
// answer is ignored.
#include "engine/base/progress.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"

namespace neet {

void Mirror(CImage32* image, const NRECT* rect, ProgressCallback progress);
void Mirror(CImage8* image, const NRECT* rect, ProgressCallback progress);

void UpsideDown(CImage32* image, const NRECT* rect, ProgressCallback progress);
void UpsideDown(CImage8* image, const NRECT* rect, ProgressCallback progress);

}  // namespace neet
