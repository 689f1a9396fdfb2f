/*
 * Works out which entries of two menus are on, from the active layer and the caller's flags, and
 * changes nothing. Both functions first ask EditableLayer for the layer and return their all-off
 * defaults when there is none. Only then do the layer's type and the selection switch entries on.
 */
#include "app/brushlayer/layer_menu_rules.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"

namespace {

// The active layer when commands may touch it: a document, no pending
// transform, an active layer in the table that is not locked, itself or by
// a folder above it (as cut and the filters see it).
const neet::CMangaLayer* EditableLayer(const neet::CMangaEngine* engine, bool transforming) {
  if (!engine || transforming) return nullptr;
  const int active = engine->ActiveIndex();
  if (active < 0 || active >= engine->LayerNum()) return nullptr;
  const neet::CMangaLayer* layer = engine->LayerAt(active);
  return layer && !engine->LayerLocked(active) ? layer : nullptr;
}

}  // namespace

TLayerEditMenuState EditMenuState(const neet::CMangaEngine* engine, bool selection, bool transforming, bool detailView) {
  TLayerEditMenuState s;
  // Set before the early return, so the check mark is right even when no layer can be edited.
  s.detailChecked = detailView;
  const neet::CMangaLayer* layer = EditableLayer(engine, transforming);
  if (!layer) return s;
  const neet::TLayerType type = layer->Type();
  const bool bitmap = layer->TypeBitmap();
  const bool toned = type == neet::layerType1 || type == neet::layerType8;
  s.merge = engine->CanCombineLayer();
  s.mergeFolder = engine->CanCombineFolder();
  // For example, an 8-bit layer with a selection keeps homogen and layerColour but loses stretch,
  // rotate and expand.
  s.stretch = !selection && type != neet::layerTypeFolder;
  s.rotateMenu = true;
  s.flip = bitmap;
  s.rotate = bitmap && !selection;
  s.expand = toned && !selection;
  s.homogen = type == neet::layerType8;
  s.layerColour = toned;
  return s;
}

TLayerConvertMenuState ConvertMenuState(const neet::CMangaEngine* engine, bool transforming) {
  TLayerConvertMenuState s;
  const neet::CMangaLayer* layer = EditableLayer(engine, transforming);
  if (!layer) return s;
  // A type is never offered a conversion to itself; folders and vector layers fall to the default
  // and get none.
  switch (layer->Type()) {
    case neet::layerType1:
      s.to8 = s.to32 = true;
      break;
    case neet::layerType8:
      s.to1 = s.to32 = true;
      s.fixHalftone = layer->HalftoneType() != neet::halftoneNone;
      break;
    case neet::layerType32:
      s.to1 = s.to8 = s.opaque = s.lineart = true;
      break;
    case neet::layerTypeText:
      s.to32 = true;
      break;
    default:
      break;
  }
  return s;
}
