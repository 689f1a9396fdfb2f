#pragma once
// Where a filter on the active layer works: the rule shared by the undo
// record of a filter (filter_bracket.h) and the filter run itself, so the
// two can never disagree.
//
// A selection counts only when its mask holds at least one tile; then the
// area is the bounding rectangle of the mask's tiles (whole 128 × 128 tiles)
// moved into the layer's coordinates. Otherwise it is the whole image of the
// layer's kind. Layers without own pixels (vector, text, folder) have none.
#include "engine/image/rect.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaEngine;
class CMangaLayer;

// The active selection's mask when it holds a tile; null otherwise.
CImageTile8* FilterSelectionMask(const CMangaEngine* document);

// The active layer and its filter area; false (outputs untouched) without a
// layer or for a layer without pixels.
bool FilterLayerArea(const CMangaEngine* document, CMangaLayer** layer, NRECT* rect);

}  // namespace neet
