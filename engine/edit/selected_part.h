#pragma once
// The selected part of an image: what lies under the selection's bounding
// box, with the pixels outside the selection removed. Copy, Cut and the
// flatten commands all crop this way, so a soft selection edge gives the
// same partial pixels wherever the picture ends up.
#include "engine/base/progress.h"
#include "engine/image/blend_ops.h"
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaEngine;
struct CRasterizeOption;

// The active selection's mask when it holds a tile, and in r the tight box
// of its non-zero pixels (empty when the tiles hold only zeros); null
// without a selection or with an empty mask.
CImageTile8* SelectionBox(CMangaEngine& document, NRECT& r);

// part becomes r.w × r.h holding the pixels of image (lying at (ofsx, ofsy)
// on the canvas) under the canvas rectangle r; then mask (canvas-sized)
// is blitted with keep (bltEraseAlphaOutside for colour, bltEraseOutside
// for grey and bits) so that unselected pixels go and partly selected ones
// are lowered by the unselected share. False when part cannot be sized.
bool SelectedPart(CImageTile32& image, int ofsx, int ofsy, const NRECT& r, CImageTile8& mask, TBltType keep,
                  CImageTile32& part);
bool SelectedPart(CImageTile8& image, int ofsx, int ofsy, const NRECT& r, CImageTile8& mask, TBltType keep,
                  CImageTile8& part);
bool SelectedPart(CImageTile1& image, int ofsx, int ofsy, const NRECT& r, CImageTile8& mask, TBltType keep,
                  CImageTile1& part);

// The document flattened with option into out (empty on entry). With a
// selection only its box is composited (the box's columns of the 256-row
// slices over its rows), never the whole canvas, and out is the selected
// part (colour: alpha lowered; grey: value lowered); without one out is the
// whole canvas. False when nothing
// was produced: the flatten refused (the edit lock held elsewhere), a
// selection whose tiles hold no selected pixel, or no memory.
bool FlattenSelected(CMangaEngine& document, const CRasterizeOption& option, CImageTile32& out,
                     ProgressCallback callback);
bool FlattenSelected(CMangaEngine& document, const CRasterizeOption& option, CImageTile8& out,
                     ProgressCallback callback);

}  // namespace neet
