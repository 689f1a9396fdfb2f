#pragma once
// Whether the shared snap state can be kept as a document's snap preset:
// only the rulers a preset records (parallel, vanishing point, radial,
// circle, curve), and only once the ruler is fully placed. A preset taken
// from any other state would bring back a ruler the user never set.
#include "engine/document/manga_align.h"

inline bool SnapStorable(const neet::CMangaAlign& align) {
  if (align.editing) return false;
  switch (align.Brush()) {
    case neet::alignBrushParallel:
    case neet::alignBrushVanish:
    case neet::alignBrushRadial:
    case neet::alignBrushCircle:
    case neet::alignBrushCurve:
      return true;
    default:
      return false;
  }
}
