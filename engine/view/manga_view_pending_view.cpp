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

// Fills the whole of dest whatever the rectangle, level and reduction are. The document pointer is
// tested first, since it may be null; then, or with a checker background, the fill is a
// value-initialised pixel.
void CMangaViewDraw::DrawCanvas(CImage32* dest, bool, const NRECT&, int, double, bool, int, int) {
  const CMangaEngine* document = view->engine;
  dest->Fill(document && !document->CheckerBG() ? document->BGColor() : TBpp32{});
}
void CMangaViewDraw::DrawCanvasMT(CImage32* dest, const NRECT& S, int level, double g, bool skipVector) {
  // Runs on the calling thread; no work is split here.
  DrawCanvas(dest, true, S, level, g, skipVector, -1, 0);
}
void CMangaViewDraw::DrawOverlay(CImage32*, const NRECT&, int, double) {}

void CMangaViewAux::DrawAnchor(CMangaLayer*) {}
void CMangaViewAux::DrawAnchorLine(CImage32*, double, double, double, double) {}
void CMangaViewAux::DrawAnchorRect(CImage32*, double, double, bool) {}
void CMangaViewAux::DrawAnchorMaterial(CMangaLayer*) {}
void CMangaViewAux::DrawGrid(CImage32*, const NRECT&, bool) {}
void CMangaViewAux::DrawBrushSnap(CImage32*, const NRECT&, bool) {}
void CMangaViewAux::DrawBrushSnapCurve(CImage32*, const NRECT&, bool) {}
void CMangaViewAux::DrawComicTemplate(CImage32*) {}
void CMangaViewAux::UpdateRuler() {
  // Both ruler images must exist before this call, as the pointers are used untested.
  rulerH->Fill(Bpp32(0xffffffff));
  rulerV->Fill(Bpp32(0xffffffff));
}

bool CMangaViewFloating::TransformMode() const { return false; }
bool CMangaViewFloating::TransformFree() const { return false; }
// The index is not used: each corner is the same static object, so a value written through one is
// read back through the others.
CVector2<double>* CMangaViewFloating::TransformV(int) {
  static CVector2<double> corner;
  return &corner;
}
// Clearing keeps a reused vector from showing the handles of an earlier call.
void CMangaViewFloating::GetTransformAnchor8(std::vector<CVector2<double>>& out) const { out.clear(); }

uint64_t CMangaViewFilter::WorkBytes() const { return 0; }

void CMangaViewSC::InitScrollCache(int) {}
void CMangaViewSC::ClearScrollCache() {}
void CMangaViewSC::ClearScrollCache(int, int, int, int) {}
// Both pointers are written without a test, so callers must pass two valid ones.
uint64_t CMangaViewSC::Size(int* filled, int* count) const {
  *filled = 0;
  *count = 0;
  return 0;
}

// Forwards the request to UVDrawShownNS, so the view still gets its picture while the cache
// operations above hold no tiles.
void CMangaView::UVDrawShownSC(const NRECT& S, int level, double g, CUpdateViewState& state) {
  UVDrawShownNS(S, level, g, true, state);
}

}  // namespace neet
