// Plain bodies of the compositor, overlay, floating-selection, filter and
// scroll-cache operations the view pipeline calls, until their own files
// provide them. The compositor fills with the document background; the
// others draw nothing and hold nothing.
#include "engine/document/manga_engine.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"

namespace neet {

void CMangaViewAux::DrawAnchor(CMangaLayer*) {}
void CMangaViewAux::DrawAnchorLine(CImage32*, double, double, double, double) {}
void CMangaViewAux::DrawAnchorRect(CImage32*, double, double, bool) {}
void CMangaViewAux::DrawAnchorMaterial(CMangaLayer*) {}
void CMangaViewAux::DrawGrid(CImage32*, const NRECT&, bool) {}
void CMangaViewAux::DrawBrushSnap(CImage32*, const NRECT&, bool) {}
void CMangaViewAux::DrawBrushSnapCurve(CImage32*, const NRECT&, bool) {}
void CMangaViewAux::DrawComicTemplate(CImage32*) {}
void CMangaViewAux::UpdateRuler() {
  rulerH->Fill(Bpp32(0xffffffff));
  rulerV->Fill(Bpp32(0xffffffff));
}

bool CMangaViewFloating::TransformMode() const { return false; }
bool CMangaViewFloating::TransformFree() const { return false; }
CVector2<double>* CMangaViewFloating::TransformV(int) {
  static CVector2<double> corner;
  return &corner;
}
void CMangaViewFloating::GetTransformAnchor8(std::vector<CVector2<double>>& out) const { out.clear(); }

uint64_t CMangaViewFilter::WorkBytes() const { return 0; }

}  // namespace neet
