// Plain bodies of the compositor and scroll-cache operations the view
// pipeline calls, until their own files provide them. The compositor fills
// with the document background; the scroll cache holds nothing.
#include "engine/document/manga_engine.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_draw.h"

namespace neet {

void CMangaViewDraw::DrawCanvas(CImage32* dest, bool, const NRECT&, int, double, bool, int, int) {
  const CMangaEngine* document = view->engine;
  dest->Fill(document && !document->CheckerBG() ? document->BGColor() : TBpp32{});
}
void CMangaViewDraw::DrawCanvasMT(CImage32* dest, const NRECT& S, int level, double g, bool skipVector) {
  DrawCanvas(dest, true, S, level, g, skipVector, -1, 0);
}
void CMangaViewDraw::DrawOverlay(CImage32*, const NRECT&, int, double) {}

void CMangaViewSC::InitScrollCache(int) {}
void CMangaViewSC::ClearScrollCache() {}
void CMangaViewSC::ClearScrollCache(int, int, int, int) {}
uint64_t CMangaViewSC::Size(int* filled, int* count) const {
  *filled = 0;
  *count = 0;
  return 0;
}

void CMangaView::UVDrawShownSC(const NRECT& S, int level, double g, CUpdateViewState& state) {
  UVDrawShownNS(S, level, g, true, state);
}

}  // namespace neet
