/*
 * Renders page numbers as text images and places them as overlays on a page document. The placing
 * function clears the overlay, asks the image function for a number's picture and its offset from
 * the trim box's centre, and adds the canvas position of that centre. A spread gets two numbers,
 * one about each half.
 */
#include "app/project/page_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/project/manga_project_view.h"
#include "engine/base/arith.h"
#include "engine/base/units.h"
#include "engine/document/text/font_list.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/text/text_balloon.h"

namespace neet {

namespace {

constexpr TBpp32 kDigits = Bpp32(0xff000000u);
constexpr TBpp32 kDigitEdge = Bpp32(0xffffffffu);

// Placements of a number in the trim box.
enum TNombrePlace : int { npCentre = 0, npOutside = 1, npInside = 2, npHidden = 3 };

// v within ±limit, truncated toward zero; NaN gives 0.
int WithinSize(double v, int limit) { return TruncToInt32(std::clamp(v, -double(limit), double(limit))); }

// A canvas position within the canvas ± its size.
int OnCanvas(int64_t v, int size) { return int(std::clamp<int64_t>(v, -int64_t(size), 2 * int64_t(size))); }

}  // namespace

bool GetNombreImage(const CMangaProjectView& project, const CMangaPage& page, const CMangaEngine& document,
                    const CFontList& fonts, CImage32* image, int* x, int* y, int i) {
  if (x) *x = 0;
  if (y) *y = 0;
  if (!image || !page.hasTemplate || page.nombreDisabled) return false;
  const CMangaNombreInfo& style = project.nombreInfo;
  const int dpi = document.Dpi();

  int listed = -1;
  const std::wstring face = fonts.FontExists(style.font, &listed) ? style.font : fonts.FontName(0);
  CTextBalloon balloon;
  balloon.SetFont(face, fonts.Charset(face));
  balloon.unit = 0;
  // A NaN, infinite, zero or negative size falls back to the size of a fresh style.
  balloon.size = std::isfinite(style.size) && style.size > 0 ? style.size : CMangaNombreInfo().size;
  balloon.aa = false;
  balloon.color = kDigits;
  balloon.edgeColor = kDigitEdge;
  balloon.edgePixel = style.edgeEnabled ? std::clamp(style.edgePixel, 0, CTextBalloon::kMaxEdge) : 0;
  balloon.AddLine(std::to_wstring(project.PageNumber(i)));
  if (!balloon.UpdateImage(image, dpi)) return false;
  const int w = image->Width(), t = image->Height();

  const TComicTemplate& trim = page.comicTemplate;
  const double trimW = Cm2Pixel(trim.outerWidth, dpi), trimH = Cm2Pixel(trim.outerHeight, dpi);
  const bool left = project.Side(i) == 1;
  // Shifts in mm: positive x towards the binding, positive y up.
  const double ax = Cm2Pixel(style.adjustX * 0.1, dpi) + Cm2Pixel(page.nombreAdjustX * 0.1, dpi);
  // The factor 0.1 turns millimetres into centimetres; the project's shift and the page's own add
  // up.
  const double ay = Cm2Pixel(style.adjustY * 0.1, dpi) + Cm2Pixel(page.nombreAdjustY * 0.1, dpi);
  // Offsets run from the trim box's centre to the number's top-left corner. With a trim width of
  // 1000 and a number 60 wide, the outer edge is at -500 on a left page and 440 on a right one.
  const double outerEdge = left ? -0.5 * trimW : 0.5 * trimW - w;
  const double bindingEdge = left ? 0.5 * trimW - w : -0.5 * trimW;
  const double bottom = 0.5 * trimH - t;

  double px = 0, py = 0;
  bool shifted = true;
  // A page placement of -1 takes the project's. A value outside the enum leaves the offset at 0,
  // 0, which is still shifted.
  switch (page.nombrePos == -1 ? style.position : page.nombrePos) {
    case npCentre: px = -(w / 2); py = bottom; break;
    case npOutside: px = outerEdge; py = bottom; break;
    case npInside: px = bindingEdge; py = bottom; break;
    case npHidden: px = bindingEdge; py = -(t / 2); shifted = false; break;
    default: break;
  }
  if (shifted) {
    // The binding lies to the right of a left page and to the left of a right one, hence the sign.
    px += left ? ax : -ax;
    py -= ay;
  }
  if (x) *x = WithinSize(px, document.Width());
  if (y) *y = WithinSize(py, document.Height());
  return true;
}

void SetNombre(const CMangaProjectView& project, const CMangaPage& page, CMangaEngine& document,
               const CFontList& fonts, int i) {
  // Clearing first lets repeated calls replace the numbers instead of piling them up, and leaves
  // none on a page without a template.
  ClearNombre(document);
  if (!page.hasTemplate) return;
  const int width = document.Width(), height = document.Height();
  const int64_t centreY = height / 2;
  CImage32 image;
  // index chooses the number and its side, while template, placement and shifts come from page for
  // both halves of a spread.
  auto place = [&](int index, int64_t centreX) {
    int x = 0, y = 0;
    if (!GetNombreImage(project, page, document, fonts, &image, &x, &y, index)) return;
    COverlayImage* overlay = document.Overlay().AddOverlay(&image);
    if (overlay) overlay->SetOfs(OnCanvas(centreX + x, width), OnCanvas(centreY + y, height));
  };
  if (!page.spread) {
    place(i, width / 2);
    return;
  }
  // A spread document holds both pages: each number about the centre of
  // its half, d from the centre line.
  const int partner = project.NeighborIndex(i);
  if (partner < 0) return;
  const int dpi = document.Dpi();
  // With an opening offset of 10 pixels and a trim width of 1000, d is 510, so each trim box
  // begins 10 pixels from the centre line.
  const int64_t d = int64_t(TruncToInt32(Cm2Pixel(page.comicTemplate.openOffset, dpi))) +
                    TruncToInt32(0.5 * Cm2Pixel(page.comicTemplate.outerWidth, dpi));
  const int leftPage = project.Side(i) == 1 ? i : partner;
  place(leftPage, width / 2 - d);
  place(leftPage == i ? partner : i, width / 2 + d);
}

void ClearNombre(CMangaEngine& document) { document.Overlay().ClearOverlay(); }

}  // namespace neet
