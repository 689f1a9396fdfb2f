/*
 * Works out which layer commands can be offered, from general to particular: preset captions
 * first, then what needs only a document, then what needs an active layer.
 */
#include "app/brushlayer/layer_menu_state.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"

TLayerMenuState LayerMenuState(const neet::CMangaEngine* engine, bool transforming, const TCustomLayerPresets& presets) {
  TLayerMenuState s;
  // Filled before any return, so the captions are there even without a document; the slots are
  // then only disabled.
  for (int i = 0; i < kCustomLayerSlots; ++i) s.custom[size_t(i)] = CustomPresetCaption(i, presets[size_t(i)]);
  if (!engine || transforming) {
    for (TPresetCaption& c : s.custom) c.enabled = false;
    return s;
  }
  const int n = engine->LayerNum();
  const bool room = engine->CanAddLayer();
  s.add = s.addFile = s.addCustom = room;
  s.copy = engine->CanDuplicateLayer();
  const int active = engine->ActiveIndex();
  const neet::CMangaLayer* layer = active >= 0 && active < n ? engine->LayerAt(active) : nullptr;
  if (!layer) return s;
  // A folder's lock holds its members as their own lock would.
  s.remove = engine->CanRemoveLayer() && !engine->LayerLocked(active);
  s.property = !engine->LayerLocked(active);
  s.raster = room && (layer->Type() == neet::layerTypeVector || layer->Type() == neet::layerTypeFolder);
  s.mask = engine->Maskable(active) || layer->Masking();
  // The order matters: clipping takes the mask entry away even from a maskable layer, but an
  // existing mask brings it back, so that it can be switched off.
  if (layer->Clipping()) s.mask = false;
  if (layer->Masking()) {
    s.mask = true;
    s.maskChecked = layer->MaskingType() == 0;
    s.maskInverseChecked = layer->MaskingType() == 1;
  }
  s.maskInverse = s.mask;
  return s;
}
