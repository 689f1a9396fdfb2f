#include "engine/edit/filter_bracket.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/filter_area.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/view/manga_view.h"

namespace neet {

void EventFilterBefore(EditHub* hub, const std::string& name) {
  NRECT rect;
  if (FilterLayerArea(hub ? hub->Document() : nullptr, nullptr, &rect)) EventFilterBefore(hub, name, rect);
}

void EventFilterBefore(EditHub* hub, const std::string& name, const NRECT& rect) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaUndo* undo = hub ? hub->Undo() : nullptr;
  CMangaLayer* layer = nullptr;
  if (!undo || !FilterLayerArea(document, &layer, nullptr)) return;
  const int index = document->ActiveIndex();
  switch (layer->Type()) {
    case layerType1: undo->PushUndoRect(layer->Image1(), &rect, index, name); break;
    case layerType8: undo->PushUndoRect(layer->Image8(), &rect, index, name); break;
    default: undo->PushUndoRect(layer->Image32(), &rect, index, name); break;
  }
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
// afterwards only if it changed a pixel. Without room for the copy the step
// is recorded from the image itself first, as before, changed or not.
template <class Image>
bool FilterChanging(EditHub* hub, CMangaEngine* document, Image& image, const std::string& name, const NRECT& rect,
                    const std::function<void()>& run) {
  Image before;
  if (!before.Resize(image.Width(), image.Height())) {
    EventFilterBefore(hub, name, rect);
    run();
    EventFilterAfter(hub, rect);
    return true;
  }
  before.Sync(image, &rect);
  run();
  if (!TilesDiffer(before, image, rect)) return false;
  if (CMangaUndo* undo = hub->Undo()) undo->PushUndoRect(before, &rect, document->ActiveIndex(), name);
  EventFilterAfter(hub, rect);
  return true;
}

}  // namespace

bool EventFilterRun(EditHub* hub, const std::string& name, const NRECT& rect, const std::function<void()>& run) {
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
