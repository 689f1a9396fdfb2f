/*
 * Gates edits by asking the document, not the layer, for visibility and lock by index, so
 * enclosing folders can count.
 */
#include "engine/edit/edit_target.h"

#include "engine/document/manga_engine.h"

namespace neet {

CMangaLayer* EditableActiveLayer(CMangaEngine* document) {
  if (!document) return nullptr;
  const int index = document->ActiveIndex();
  CMangaLayer* layer = document->ActiveLayer();
  if (!layer || !document->LayerVisible(index) || document->LayerLocked(index)) return nullptr;
  return layer;
}

}  // namespace neet
