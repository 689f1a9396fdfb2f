#include "engine/edit/filter_bracket.h"

#include "engine/base/no_memory_message.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/filter_area.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"

namespace neet {

bool EventFilterBefore(EditHub* hub, const std::string& name) {
  NRECT rect;
  if (!FilterLayerArea(hub ? hub->Document() : nullptr, nullptr, &rect)) return true;
  return EventFilterBefore(hub, name, rect);
}

bool EventFilterBefore(EditHub* hub, const std::string& name, const NRECT& rect) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaUndo* undo = hub ? hub->Undo() : nullptr;
  CMangaLayer* layer = nullptr;
  if (!undo || !FilterLayerArea(document, &layer, nullptr)) return true;
  const int index = document->ActiveIndex();
  bool recorded = false;
  switch (layer->Type()) {
    case layerType1: recorded = undo->PushUndoRect(layer->Image1(), &rect, index, name); break;
    case layerType8: recorded = undo->PushUndoRect(layer->Image8(), &rect, index, name); break;
    default: recorded = undo->PushUndoRect(layer->Image32(), &rect, index, name); break;
  }
  if (!recorded) ShowNoMemory(rect.w, rect.h);
  return recorded;
}

void EventFilterAfter(EditHub* hub) {
  NRECT rect;
  if (FilterLayerArea(hub ? hub->Document() : nullptr, nullptr, &rect)) EventFilterAfter(hub, rect);
}

void EventFilterAfter(EditHub* hub, const NRECT& rect) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = nullptr;
  if (!FilterLayerArea(document, &layer, nullptr)) return;
  switch (layer->Type()) {
    case layerType1: layer->Image1().Optimize(); break;
    case layerType8: layer->Image8().Optimize(); break;
    default: layer->Image32().Optimize(); break;
  }
  CMangaAfter::LayerEdit(hub->View(), layer, rect);
}

namespace {

// Runs run on image, kept beforehand over rect so the step can be recorded
// afterwards only if it changed a pixel. A run that ran out of memory, or
// whose step cannot be recorded, puts the kept pixels back and says why.
// Without room for the copy the step is recorded from the image itself
// first, as before, changed or not; a run failing after it leaves the step,
// which takes the layer back.
template <class Image>
bool FilterChanging(EditHub* hub, CMangaEngine* document, Image& image, const std::string& name, const NRECT& rect,
                    const std::function<bool()>& run) {
  Image before;
  bool kept = before.Resize(image.Width(), image.Height());
  if (kept) {
    before.Sync(image, &rect);
    // Sync passes over a tile it cannot copy: a copy short of one would
    // record, or put back, the wrong pixels.
    kept = !TilesDiffer(before, image, rect);
  }
  if (!kept) {
    if (!EventFilterBefore(hub, name, rect)) return false;
    if (!run()) ShowNoMemory(rect.w, rect.h);
    EventFilterAfter(hub, rect);
    return true;
  }
  const bool ran = run();
  if (ran && !TilesDiffer(before, image, rect)) return false;
  CMangaUndo* undo = hub->Undo();
  if (!ran || (undo && !undo->PushUndoRect(before, &rect, document->ActiveIndex(), name))) {
    image.Sync(before, &rect);
    ShowNoMemory(rect.w, rect.h);
    return false;
  }
  EventFilterAfter(hub, rect);
  return true;
}

}  // namespace

bool EventFilterRun(EditHub* hub, const std::string& name, const NRECT& rect, const std::function<bool()>& run) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = nullptr;
  if (!FilterLayerArea(document, &layer, nullptr)) return false;
  switch (layer->Type()) {
    case layerType1: return FilterChanging(hub, document, layer->Image1(), name, rect, run);
    case layerType8: return FilterChanging(hub, document, layer->Image8(), name, rect, run);
    default: return FilterChanging(hub, document, layer->Image32(), name, rect, run);
  }
}

}  // namespace neet
