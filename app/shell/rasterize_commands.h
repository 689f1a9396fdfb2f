#pragma once
// Flattening the active document into one picture: as a new document, onto
// the clipboard, or in place of all its layers (Edit › Combine Layers). The
// depth, the colour and tone treatment and an optional size to fit into come
// from the rasterize options dialog.
#include "engine/image/tiled_image.h"

// The shared step: the dialog, then the flatten into colour (result 32) or
// grey (8); -1 when nothing was produced (no document, Cancel, the edit
// lock held elsewhere, a selection without a selected pixel). With a
// selection only its bounding box is flattened, rows outside it never
// composited, and what lies outside the selection is cleared. dpi receives
// the document's resolution.
int RenderBase(neet::CImageTile32& colour, neet::CImageTile8& grey, int* dpi);

void RenderNew();
void RenderCopy();
void EditLayerCombine();
