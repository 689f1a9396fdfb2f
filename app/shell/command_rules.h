#pragma once
// What some Edit and Select commands need to have anything to work on. The
// drop-downs grey their items by these rules, and the commands, which keys
// reach whatever a menu would show, refuse by the same ones.
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/edit/undo_types.h"

// Copy and cut on a vector layer take its objects: one without any has
// nothing to put on the clipboard, and must not empty it.
inline bool VectorWithoutObjects(const neet::CMangaLayer* layer) {
  return layer && layer->TypeVector() && layer->Vectors().count() == 0;
}

// Combining a single layer would only flatten it onto the paper colour.
inline bool LayersCombinable(const neet::CMangaEngine& engine) { return engine.LayerNum() > 1; }

// Growing, shrinking or blurring the selection, cropping to it and cutting
// it out all need something selected.
inline bool SelectionNotEmpty(const neet::CMangaEngine& engine) {
  const neet::CMangaSelect* select = engine.ActiveSelect();
  return select && !select->Mask().AllocatedRect().IsNull();
}

// The border is painted into pixels along the selection's edge: it needs
// both, and a text layer or a folder has no pixels of its own.
inline bool SelectionBorderDrawable(const neet::CMangaEngine& engine) {
  const neet::CMangaLayer* layer = engine.ActiveLayer();
  return SelectionNotEmpty(engine) && layer && layer->TypeBitmap();
}

// A selection that is already one rectangle, or the whole canvas, is its
// own bounding rectangle.
inline bool SelectionRectizable(const neet::CMangaEngine& engine) {
  if (!SelectionNotEmpty(engine)) return false;
  const int shape = engine.ActiveSelect()->ShapeState();
  return shape != neet::CMangaSelect::kShapeRect && shape != neet::selectTypeAll;
}
