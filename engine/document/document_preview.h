#pragma once
// Whole-document previews at power-of-two scales, away from any window's own
// redraw: the navigator, saved thumbnails and overview caches.
//
// DrawPreview composites the layer stack with the same layer rules as the
// canvas (folders, pass-through folding, clipping groups, masks, animation
// frame) from the layers' ready-made reduced levels: level 0 for scales
// above 0.5, else the smallest level L (1..6) with scale > 0.5^(L + 1). A
// layer is drawn only when the scale is exactly 0.5^L, so callers pass 1,
// 1/2, 1/4 … 1/64. Unlike the flattening it draws 8-bit layers from their
// grey levels even with a screen tone, vector layers from their navigator
// images, and masks at the mask's own opacity. Single-threaded, worker slot
// 0 of the folder and clip buffers.
#include "engine/image/image32.h"
#include "engine/image/pixel.h"

namespace neet {

class CMangaEngine;

// Renders the document into target, which the caller sized to the document
// size times scale. The target is filled with bg, or with transparent black
// when the document shows a checkerboard and then finally flattened onto bg.
void DrawPreview(CMangaEngine& document, CImage32* target, double scale, TBpp32 background);
// The same for a window of the scaled document: target pixel (0, 0) shows
// scaled pixel (originX, originY), so a large scale costs only the window.
// Vector layers are drawn from navigator images the caller sized to the
// document size times scale.
void DrawPreviewWindow(CMangaEngine& document, CImage32* target, double scale, TBpp32 background, int originX,
                       int originY);

// Fills target with the whole document resampled to the target's size
// (area average) from a power-of-two preview, over opaque white when the
// document shows a checkerboard, else over its background colour. Leaves
// the document's canvas preview sized for this call; the navigator preview
// is kept as it was.
void DrawThumbnail(CMangaEngine& document, CImage32* target);
// The part at (x, y) of a thumbnail fullWidth × fullHeight, the target's
// size, drawn from the same preview level without making the whole
// thumbnail: a large thumbnail of which a small part shows costs only that
// part.
void DrawThumbnailWindow(CMangaEngine& document, CImage32* target, int fullWidth, int fullHeight, int x, int y);

}  // namespace neet
