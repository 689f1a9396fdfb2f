#include "engine/edit/filter_bracket.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

// The active layer and its filter rectangle; false for a layer without
// pixels or no layer at all.
bool FilterRect(CMangaEngine* document, CMangaLayer*& layer, NRECT& rect) {
  layer = document ? document->ActiveLayer() : nullptr;
  if (!layer) return false;
  int w = 0, h = 0;
  switch (layer->Type()) {
    case layerType1: w = layer->Image1().Width(), h = layer->Image1().Height(); break;
    case layerType8: w = layer->Image8().Width(), h = layer->Image8().Height(); break;
    case layerType32: w = layer->Image32().Width(), h = layer->Image32().Height(); break;
    default: return false;
  }
  rect = NRECT(0, 0, w, h);
  const CMangaSelect* select = document->ActiveSelect();
  if (select && !select->Mask().AllocatedRect().IsNull()) {
    rect = select->Mask().AllocatedRect();
    rect.x -= layer->OffsetX();
    rect.y -= layer->OffsetY();
  }
  return true;
}

}  // namespace

void EventFilterBefore(EditHub* hub, const std::string& name) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaUndo* undo = hub ? hub->Undo() : nullptr;
  CMangaLayer* layer = nullptr;
  NRECT rect;
  if (!undo || !FilterRect(document, layer, rect)) return;
  const int index = document->ActiveIndex();
  switch (layer->Type()) {
    case layerType1: undo->PushUndoRect(layer->Image1(), &rect, index, name); break;
    case layerType8: undo->PushUndoRect(layer->Image8(), &rect, index, name); break;
    default: undo->PushUndoRect(layer->Image32(), &rect, index, name); break;
  }
}

void EventFilterAfter(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = nullptr;
  NRECT rect;
  if (!FilterRect(document, layer, rect)) return;
  switch (layer->Type()) {
    case layerType1: layer->Image1().Optimize(); break;
    case layerType8: layer->Image8().Optimize(); break;
    default: layer->Image32().Optimize(); break;
  }
  CMangaAfter::LayerEdit(hub->View(), layer, rect);
}

}  // namespace neet
