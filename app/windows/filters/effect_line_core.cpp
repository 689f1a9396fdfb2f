/*
 * Holds the arithmetic behind the effect-line dialogs, free of any widget, so that it works on
 * plain numbers and strings. FitThumb's offset and scale are what ThumbToDocument needs to turn a
 * pointer position back into a document point. The reset tables at the end are read by index.
 */
#include "app/windows/filters/effect_line_core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/geometry.h"
#include "engine/base/number_strings.h"
#include "engine/base/units.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/filter_area.h"

namespace effect_lines {

std::wstring WidthLabel(int position, int dpi) {
  const double w = position * 0.5;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f px / %.2f mm", w, neet::Pixel2Cm(w, dpi) * 10);
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

void OpeningCentre(const neet::CMangaEngine& document, double* x, double* y) {
  int cx = document.Width() / 2;
  int cy = document.Height() / 2;
  if (const neet::CImageTile8* mask = neet::FilterSelectionMask(&document)) {
    const neet::NRECT r = mask->AllocatedRectDetail();
    // An empty selection rectangle keeps the document's middle.
    if (!r.IsNull()) {
      cx = r.x + r.w / 2;
      cy = r.y + r.h / 2;
    }
  }
  *x = cx;
  *y = cy;
}

int AngleDegrees(const std::string& text) {
  int32_t degrees = 0;
  return neet::ParseTypedInt32(text, degrees) ? degrees : 0;
}

int DirectionDegrees(int x, int y, int w, int h) {
  return int(neet::Deg(neet::Atan3(double(y - h / 2), double(x - w / 2))));
}

ThumbFit FitThumb(int boxW, int boxH, int docW, int docH) {
  ThumbFit fit;
  if (docW <= 0 || docH <= 0 || boxW <= 0 || boxH <= 0) return fit;
  neet::NRECT r;
  neet::FitRect(boxW, boxH, docW, docH, r);
  fit.width = std::max(r.w, 1);
  fit.height = std::max(r.h, 1);
  // A side raised to 1 pixel has too large a ratio: for 10000 × 20 drawn as 200 × 1 the ratios are
  // 0.02 and 0.05, and 0.02 is the true one.
  fit.scale = std::min(double(fit.width) / docW, double(fit.height) / docH);
  fit.offsetX = boxW / 2 - fit.width / 2;
  fit.offsetY = boxH / 2 - fit.height / 2;
  return fit;
}

double ThumbToDocument(int boxCoordinate, int offset, double scale) {
  constexpr double kLimit = double(1 << 30);
  // Written as a negation so that a NaN scale is caught along with zero and negative ones.
  if (!(scale > 0)) return 0;
  const double v = (double(boxCoordinate) - offset) / scale;
  return std::clamp(v, -kLimit, kLimit);
}

const std::vector<int> kConcentReset = {50, 33, 25, 20, 0, 20, 0, 10, 0, 0};
// Density random stands before width random here, the reverse of the other two tables, so values
// cannot be copied across by index.
const RyusenPreset kRyusenPresets[2] = {
    {{75, 33, 25, 20, 20, 0}, "90", true},
    {{100, 25, 25, 0, 0, 0}, "0", false},
};
const std::vector<int> kUniReset = {50, 33, 25, 20, 0, 20, 0, 0, 10, 0, 50};

}  // namespace effect_lines
