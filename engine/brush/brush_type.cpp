/*
 * Translates between brush kinds, their words in brush lists and their displayed names, using one
 * table indexed by the kind's value.
 */
#include "engine/brush/brush_type.h"

namespace neet {

namespace {

struct TKindText {
  std::string_view keyword;
  std::string_view name;
};

// Indexed by kind 0..16.
constexpr TKindText kKinds[] = {
    {"pen", "Pen"},
    {"erase", "Eraser"},
    {"wc", "Watercolor"},
    {"air", "Airbrush"},
    {"edge", "Edge Pen"},
    {"blur", "Blur"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"pattern", "Pattern"},
    {"", ""},
    {"program", "Brush Script"},
    {"bitmap", "Bitmap"},
    {"scatter", "Scatter"},
    {"scatterwc", "Scatter Watercolor"},
    {"finger", "Smudge"},
    {"bitmapwc", "Bitmap Watercolor"},
};
constexpr int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));

const TKindText* Find(TBrushType type) {
  // The cast turns a negative kind into a huge number, so one comparison rejects both ends: -1
  // becomes 4294967295, and 17 is outside as well.
  return unsigned(type) < unsigned(kKindCount) ? &kKinds[type] : nullptr;
}

}  // namespace

std::string_view BrushTypeKeyword(TBrushType type) {
  const TKindText* k = Find(type);
  return k ? k->keyword : std::string_view();
}

std::string_view BrushTypeName(TBrushType type) {
  const TKindText* k = Find(type);
  return k ? k->name : std::string_view();
}

bool BrushTypeFromKeyword(std::string_view keyword, TBrushType* type) {
  // Kinds without a keyword have an empty one in the table, so an empty search word would
  // otherwise match kind 6.
  if (keyword.empty() || !type) return false;
  for (int i = 0; i < kKindCount; ++i) {
    if (kKinds[i].keyword == keyword) {
      *type = TBrushType(i);
      return true;
    }
  }
  return false;
}

}  // namespace neet
