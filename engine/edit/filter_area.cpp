/*
 * Works out the rectangle a filter covers on the active layer. FilterLayerArea starts from the
 * size of the layer's pixel image and lets the mask found by FilterSelectionMask replace it.
 */
#include "engine/edit/filter_area.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"

namespace neet {

CImageTile8* FilterSelectionMask(const CMangaEngine* document) {
  CMangaSelect* select = document ? document->ActiveSelect() : nullptr;
  if (!select || select->Mask().AllocatedRect().IsNull()) return nullptr;
  return &select->Mask();
}

bool FilterLayerArea(const CMangaEngine* document, CMangaLayer** layerOut, NRECT* rectOut) {
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  if (!layer) return false;
  int w = 0, h = 0;
  switch (layer->Type()) {
    case layerType1: w = layer->Image1().Width(), h = layer->Image1().Height(); break;
    case layerType8: w = layer->Image8().Width(), h = layer->Image8().Height(); break;
    case layerType32: w = layer->Image32().Width(), h = layer->Image32().Height(); break;
    default: return false;
  }
  NRECT rect(0, 0, w, h);
  if (const CImageTile8* mask = FilterSelectionMask(document)) {
    rect = mask->AllocatedRect();
    // A mask starting at x = 256 on a layer offset by 100 gives layer x 156. The result is not
    // clipped to the image, so it can start below zero.
    rect.x -= layer->OffsetX();
    rect.y -= layer->OffsetY();
  }
  if (layerOut) *layerOut = layer;
  if (rectOut) *rectOut = rect;
  return true;
}

}  // namespace neet
