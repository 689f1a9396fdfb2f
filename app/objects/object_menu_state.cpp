/*
 * Splits the menu rule into two steps: one function reduces the active layer to plain counts and
 * flags, the other turns those into enabled items without touching the document. Both start from a
 * struct with everything off, so an early return in either leaves the whole menu disabled.
 */
#include "app/objects/object_menu_state.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/draw/point_list.h"

TObjectMenuState ObjectMenuState(const TObjectMenuInput& in) {
  TObjectMenuState m;
  if (!in.vectorLayer) return m;
  const bool unlocked = !in.locked;
  const int n = in.count;
  const int s = in.selected;
  m.add = unlocked;
  m.addComic = in.comicTemplates == 0;
  m.duplicate = unlocked && s == 1 && n > 0;
  m.remove = unlocked && n > 0;
  m.transform = unlocked && n > 0;
  m.moveItems = in.hasCurrent && in.currentMovable;
  // ImportRVL clears the layer's list before filling it, so import is offered only where no object
  // would be lost.
  m.importItem = unlocked && n == 0;
  m.exportItem = n > 0;
  m.convert = in.hasCurrent && s == 1;
  // The three conversions rewrite the object: a locked layer keeps it.
  const bool rewrite = m.convert && unlocked;
  m.convertFrame = rewrite && (in.currentType == neet::vectorTypePolygon || in.currentType == neet::vectorTypeFrameRect);
  m.convertPolygon = rewrite && in.currentType == neet::vectorTypeFrame;
  m.convertFrameRect = m.convertPolygon && in.currentIsRect;
  // Tests convert rather than rewrite, so a locked layer still offers this one.
  m.convertImage = m.convert && (in.currentType == neet::vectorTypeImage || in.currentType == neet::vectorTypeText);
  // PopupText can style several texts at once: three selected texts pass, two texts and an image
  // do not.
  m.property = unlocked && n > 0 && (s == 1 || in.selectedAllText);
  // An empty layer gives 0 != 0, so both selection items stay off there too.
  m.selectAll = s != n;
  m.selectInverse = s != n;
  return m;
}

TObjectMenuInput ObjectMenuInputOf(const neet::CMangaEngine* document) {
  TObjectMenuInput in;
  const neet::CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  if (!layer || !layer->TypeVector()) return in;
  const neet::CMangaLayer::VectorList& list = layer->Vectors();
  in.vectorLayer = true;
  in.locked = document->LayerLocked(document->ActiveIndex());
  in.count = list.count();
  for (int i = 0; i < list.count(); ++i)
    if (list.selected(i)) ++in.selected;
  if (const neet::CMangaVector* current = list.at(list.current())) {
    in.hasCurrent = true;
    in.currentType = current->prop.type;
    in.currentMovable = current->CanMoveCenter();
    double x = 0, y = 0, w = 0, h = 0;
    in.currentIsRect = neet::IsRect(current->points, &x, &y, &w, &h);
  }
  int32_t type = -1;
  // The order matters: type is compared only after SelectedVectorType has succeeded.
  in.selectedAllText = in.selected > 0 && layer->SelectedVectorType(&type) && type == neet::vectorTypeText;
  in.comicTemplates = document->ComicTemplateNum();
  return in;
}
