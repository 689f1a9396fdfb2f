/*
 * Maps a canvas resize onto a small thumbnail: one function centres the document in the preview
 * box, and its rectangle is passed as fit to the next, which scales the new canvas's outline by
 * the same ratios. The third turns a press into the anchor number the outline takes.
 */
#include "app/windows/canvas_size_outline.h"

#include <algorithm>

#include "engine/base/arith.h"
#include "engine/base/units.h"
#include "engine/document/manga_engine.h"

namespace canvas_size {

neet::NRECT ThumbnailPlace(int docW, int docH) {
  neet::NRECT fit;
  neet::FitRect(kPreviewWidth, kPreviewHeight, std::max(docW, 1), std::max(docH, 1), fit);
  // A hairline document still gets a one-pixel thumbnail.
  fit.w = std::max(fit.w, 1);
  fit.h = std::max(fit.h, 1);
  // Box and thumbnail are halved separately: a width of 100 gives 62 - 50 = 12.
  fit.x = kPreviewWidth / 2 - fit.w / 2;
  fit.y = kPreviewHeight / 2 - fit.h / 2;
  return fit;
}

Outline CanvasSizeOutline(int docW, int docH, double width, double height, int anchor, const neet::NRECT& fit) {
  int32_t w = neet::TruncToInt32(width), h = neet::TruncToInt32(height);
  neet::ForceResolution(w, h);
  if (anchor < 0 || anchor > 8) anchor = 4;
  const double sx = docW > 0 ? double(fit.w) / docW : 1.0;
  const double sy = docH > 0 ? double(fit.h) / docH : 1.0;
  int x = 0, y = 0;
  neet::CMangaEngine::TrimOffset(docW, docH, w, h, anchor, &x, &y);
  Outline out;
  out.left = neet::TruncToInt32(x * sx + fit.x);
  out.top = neet::TruncToInt32(y * sy + fit.y);
  // The corner is inclusive, hence the - 1: a scaled width of 50 ends at left + 49.
  out.right = out.left + std::max(neet::TruncToInt32(w * sx) - 1, 1);
  out.bottom = out.top + std::max(neet::TruncToInt32(h * sy) - 1, 1);
  return out;
}

int AnchorAt(int x, int y, int pickerWidth) {
  // At least 1, so a picker narrower than 3 pixels does not divide by zero. With width 96, a press
  // at (70, 40) is column 2, row 1: anchor 5.
  const int c = std::max(pickerWidth / 3, 1);
  const int column = std::clamp(x / c, 0, 2), row = std::clamp(y / c, 0, 2);
  return column + row * 3;
}

}  // namespace canvas_size
