#include "engine/view/manga_view.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"

namespace neet {

// Members are created in this order; unique_ptr undoes a partial
// construction when one of them throws.
CMangaView::CMangaView()
    : info(std::make_unique<CMangaViewInfo>(*this)),
      aux(std::make_unique<CMangaViewAux>(this)),
      floating(std::make_unique<CMangaViewFloating>(this)),
      draw(std::make_unique<CMangaViewDraw>(this)),
      filter(std::make_unique<CMangaViewFilter>(this)),
      event(std::make_unique<CMangaViewEvent>(this)),
      viewImage(std::make_unique<CImageViewWin32>(0, 0)),
      tmpImage(std::make_unique<CImage32>()),
      viewCache(std::make_unique<CImageViewWin32>(0, 0)),
      marginImage(std::make_unique<CImageViewWin32>(0, 0)) {}

CMangaView::~CMangaView() = default;

void CMangaView::AddDirty() {
  if (engine) engine->Merged().AddDirty();
}

void CMangaView::AddDirty(int x, int y, int w, int h) {
  if (engine) engine->Merged().AddDirty(x, y, w, h);
}

void CMangaView::UpdateCanvas(int) {}

int CMangaView::ViewImageWidth() const { return viewImage ? viewImage->Width() : 0; }
int CMangaView::ViewImageHeight() const { return viewImage ? viewImage->Height() : 0; }
int CMangaView::DocWidth() const { return engine ? engine->Width() : 1; }
int CMangaView::DocHeight() const { return engine ? engine->Height() : 1; }

const std::vector<double>& CMangaView::ZoomLadder() const {
  static const std::vector<double> kNone;
  if (engine && engine->System()) return engine->System()->ZoomLadder();
  return kNone;
}

}  // namespace neet
