#pragma once
// Generated fills of the active raster layer, inside the selection or over
// the whole layer: a gradient between two points (drawn into the
// document's copy of the layer first, so that a cancelled gradient changes
// nothing) and a repeated texture.
#include "engine/base/progress.h"
#include "engine/draw/texture_fill.h"
#include "engine/image/tiled_image.h"

namespace neet {

class EditHub;

// (x0, y0) to (x1, y1) in document coordinates, foreground to background
// colour (or foreground only), shape, wrap and colour mode from the
// drawing state. Holds the edit lock; cancellable through progress.
void EventFillGrad(EditHub* hub, int x0, int y0, int x1, int y1, ProgressCallback progress);
// Every given texture, in the order 32-, 8-, 1-bit, placed by info (whose
// offsets receive the layer's, so the pattern stays on the document). A
// period (layer pixels one repeat of a texture spans at zoom 1) of 0 is the
// texture's own size; a reduced copy passes its pattern's size times its
// reduction, so the repeat does not drift. A fill that would change no pixel
// records no step.
void EventFillTexture(EditHub* hub, CImageTile32* texture32, CImageTile8* texture8, CImageTile1* texture1,
                      CFilterTextureInfo& info, double periodWidth = 0, double periodHeight = 0);

}  // namespace neet
