#pragma once
// The particle rate of the scatter kinds (brush_kind_bitmap.cpp holds the
// bitmap and scatter drawing operations of CMangaBrush).
#include "engine/brush/brush_property.h"

namespace neet {

// Particles per dab diameter travelled for the scatter-strength value v of
// the slot: v / 100, plus (v − 40) / 4 (integers) from 40, plus v − 70 from
// 70, plus 5v − 425 from 85 (20 → 0.2, 50 → 2.5, 80 → 20.8, 100 → 121). 0 for
// a slot outside 0..9.
double ScatterStrong(const CBrushProperty& prop, int slot);

}  // namespace neet
