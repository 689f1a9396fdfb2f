/*
 * Resets and clamps parallel arrays in which one index across all of them describes a single
 * setting, with out-of-range indices ignored.
 */
#include "engine/brush/brush_property.h"

namespace neet {

void CBrushProperty::Clear() {
  count = 0;
  for (int i = 0; i < kSlots; ++i) Clear(i);
}

void CBrushProperty::Clear(int i) {
  if (!Valid(i)) return;
  names[i] = L"name";
  hints[i] = L"hint";
  values[i] = 50;
  mins[i] = 0;
  maxs[i] = 100;
  defaults[i] = 50;
  offsets[i] = 0;
  enableSlots[i] = -1;
}

void CBrushProperty::Init(int i, int min, int max, int def) {
  if (!Valid(i)) return;
  mins[i] = min;
  maxs[i] = max;
  defaults[i] = def;
  values[i] = def;
  offsets[i] = 0;
  enableSlots[i] = -1;
}

void CBrushProperty::ForceValue() {
  for (int i = 0; i < kSlots; ++i) {
    // The order decides the inverted case: with min 5 and max 3, a value of 4 rises to 5, then
    // drops to 3.
    if (values[i] < mins[i]) values[i] = mins[i];
    if (values[i] > maxs[i]) values[i] = maxs[i];
  }
}

bool CBrushProperty::TypeCheck(int i) const { return Valid(i) && mins[i] == 0 && maxs[i] == 1; }

}  // namespace neet
