#pragma once
// Mirroring (left to right) and flipping (upside down) the active layer:
// raster layers inside the selection's box (a lasso selection moves the
// selected pixels and the selection with them), or whole without a
// selection; vector layers their selected objects across the canvas. One
// undo step each; both return kUpdateLayerMirror.
#include <cstdint>

#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class EditHub;

// vectorStep, when given, names the undo step of a vector layer (the
// object window records its flips under names of its own).
int32_t EventLayerMirror(EditHub* hub, const char* vectorStep = nullptr);
int32_t EventLayerUpsideDown(EditHub* hub, const char* vectorStep = nullptr);

// Flips the part of the layer image under the selection mask inside box
// (document coordinates); (dx, dy) is the mask's origin in layer
// coordinates. The part is cut out, flipped and put back over the layer.
void MirrorSelected32(CImageTile32& image, CImageTile8& mask, const NRECT& box, int dx, int dy, bool horizontal);
void MirrorSelected8(CImageTile8& image, CImageTile8& mask, const NRECT& box, int dx, int dy, bool horizontal);
void MirrorSelected1(CImageTile1& image, CImageTile8& mask, const NRECT& box, int dx, int dy, bool horizontal);

}  // namespace neet
