/*
 * Builds and sizes a view's work images, marks its caches stale, and moves finished pictures to
 * the window. ResizeView sets up the images; later viewImage holds the finished picture, viewCache
 * a copy to draw over, and PushDisplay shows the result. The rulers are either drawn into
 * viewImage or sent to the window on their own. Mapping calls pass the view's info to the free
 * functions of the same purpose, and compositing is not done here.
 */
#include "engine/view/manga_view.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_event.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/view_mapping.h"

namespace neet {

namespace {

// Extra pixels of the margin image on each axis, half of it on each side.
constexpr int kMarginExtra = 512;
// Scroll-cache tiles are 256 render pixels square; six slots per tile
// position of the margin area.
constexpr int kScrollTile = 256;
constexpr int kScrollSlotsPerTile = 6;

}  // namespace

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

CMangaView::~CMangaView() { sc.ClearScrollCache(); }

int CMangaView::ViewImageWidth() const { return viewImage ? viewImage->Width() : 0; }
int CMangaView::ViewImageHeight() const { return viewImage ? viewImage->Height() : 0; }
// Without a document the size is 1 rather than 0, so scale calculations have no zero to divide by.
int CMangaView::DocWidth() const { return engine ? engine->Width() : 1; }
int CMangaView::DocHeight() const { return engine ? engine->Height() : 1; }

const std::vector<double>& CMangaView::ZoomLadder() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<double> kNone;
  if (engine && engine->System()) return engine->System()->ZoomLadder();
  return kNone;
}

const CMangaSystem* CMangaView::System() const { return engine ? engine->System() : nullptr; }

bool CMangaView::RulerOn() const {
  const CMangaSystem* system = System();
  return system && system->rulerShow;
}

void CMangaView::ResizeView(int w, int h) {
  // Image sizes below 1 become 1 inside Resize; the client size is kept as
  // given, so the mapping still sees what the window reported.
  aux->rulerH->Resize(w, 20);
  aux->rulerV->Resize(20, h);
  viewImage->Resize(w, h);
  const CMangaSystem* system = System();
  const bool margin = system && system->scrollMargin;
  if (margin)
    marginImage->Resize(std::max(w, 1) + kMarginExtra, std::max(h, 1) + kMarginExtra);
  else
    marginImage->Resize(1, 1);
  if (system && system->scrollCache) {
    // The tile counts come from the margin image, so it must be resized first. A client of 1000 by
    // 800 with the margin on gives 1512 by 1312, hence 7 by 7 tiles and 294 slots; with the margin
    // off the 1 by 1 image still gives 2 by 2 tiles and 24 slots.
    const int tilesX = marginImage->Width() / kScrollTile + 2;
    const int tilesY = marginImage->Height() / kScrollTile + 2;
    sc.InitScrollCache(kScrollSlotsPerTile * tilesX * tilesY);
  }
  clientW = w;
  clientH = h;
  viewCache->Resize(w, h);
}

// The caller must hand w and h back to ArrangeHeapAfterSave. Until then the images are single
// pixels although clientW and clientH still hold the full size.
void CMangaView::ArrangeHeapBeforeSave(int& w, int& h) {
  w = clientW;
  h = clientH;
  sc.ClearScrollCache();
  viewImage->Resize(1, 1);
  marginImage->Resize(1, 1);
  viewCache->Resize(1, 1);
  tmpImage->Resize(1, 1);
  shownImage.Resize(1, 1);
}

uint64_t CMangaView::Size() const {
  // Four bytes a pixel, widened to 64 bits before multiplying so that large images cannot overflow
  // an int.
  auto bytes = [](const CImage32& image) { return 4 * uint64_t(image.Width()) * uint64_t(image.Height()); };
  uint64_t total = bytes(*tmpImage) + bytes(*viewImage) + bytes(*viewCache) + bytes(cursorImage);
  total += filter->WorkBytes();
  int filled = 0;
  int count = 0;
  total += sc.Size(&filled, &count);
  return total;
}

// The merged image and the scroll cache must go stale together: cached tiles were rendered from
// the old pixels and would bring them back on the next scroll. The scroll cache is cleared even
// without a document.
void CMangaView::AddDirty() {
  if (engine) engine->Merged().AddDirty();
  DisposeScrollCache();
}

void CMangaView::AddDirty(int x, int y, int w, int h) {
  if (engine) engine->Merged().AddDirty(x, y, w, h);
  DisposeScrollCache(x, y, w, h);
}

void CMangaView::DisposeScrollCache() { sc.ClearScrollCache(); }
void CMangaView::DisposeScrollCache(int x, int y, int w, int h) { sc.ClearScrollCache(x, y, w, h); }

void CMangaView::UpdateCanvas(int i) {
  if (!engine) return;
  // An index other than -1 is passed on as it is, with no range check here.
  if (i != -1) {
    UpdateVectorCache(i);
    return;
  }
  for (int k = 0; k < engine->LayerNum(); ++k) UpdateVectorCache(k);
}

// ---- Display ----

void CMangaView::UpdateViewCache() {
  viewCache->Copy(*viewImage);
  // The copy takes viewImage as it stands, possibly with the snap curve in it, so the cache no
  // longer counts as a curve-free base.
  curveBaseInCache = false;
}

// Each step starts again from viewCache, which wipes the curve's previous place without a full
// redraw. The cache must hold the picture without the curve, as UpdateViewBeforeCurveOp leaves it;
// it is only read here.
void CMangaView::UpdateViewSnapCurve(platform::ImageDisplay* hwnd) {
  viewImage->Copy(*viewCache);
  aux->DrawBrushSnapCurve(viewImage.get(), NRECT(0, 0, viewImage->Width(), viewImage->Height()), false);
  PushDisplay(hwnd, viewImage.get());
}

void CMangaView::DisplayView(platform::ImageDisplay* hwnd) { PushDisplay(hwnd, viewImage.get()); }

void CMangaView::DisplayAll(platform::ImageDisplay* hwnd) {
  // The rulers become part of viewImage here, not just of what the window shows.
  DrawRulerAll();
  PushDisplay(hwnd, viewImage.get());
}

void CMangaView::PushDisplay(platform::ImageDisplay* hwnd, const CImageViewWin32* image) {
  if (image) image->Display(hwnd);
}

void CMangaView::PushDisplay(platform::ImageDisplay* hwnd, const CImageViewWin32* image, int x, int y, int w,
                             int h) {
  if (image && w > 0 && h > 0) image->Display(hwnd, NRECT(x, y, w, h));
}

// ---- Rulers ----

bool CMangaView::PrepareRulers() {
  if (!RulerOn()) return false;
  aux->UpdateRuler();
  // The corner box where the rulers meet: white with a grey square outline.
  CImageViewWin32& vertical = *aux->rulerV;
  // The fill comes first so that the half-opaque outline does not build up over repeated calls.
  // The outline spans pixels 0 to 17; its side loop runs from 1 to 16 because the rows above and
  // below already cover the corners, which would otherwise be blended twice.
  vertical.Fill(0, 0, 19, 19, Bpp32(0xffffffff));
  const TBpp32 black = Bpp32(0xff000000);
  constexpr uint8_t kOutline = 127;
  for (int i = 0; i <= 17; ++i) {
    vertical.PixelSetDA(i, 0, black, kOutline);
    vertical.PixelSetDA(i, 17, black, kOutline);
  }
  for (int j = 1; j <= 16; ++j) {
    vertical.PixelSetDA(0, j, black, kOutline);
    vertical.PixelSetDA(17, j, black, kOutline);
  }
  return true;
}

void CMangaView::DrawRulerAll() {
  if (!PrepareRulers()) return;
  viewImage->Blt(0, 0, aux->rulerH.get());
  // The vertical ruler goes last because it carries the corner box, which has to cover the start
  // of the horizontal one.
  viewImage->Blt(0, 0, aux->rulerV.get());
}

// Sends the ruler strips straight to the window and leaves viewImage alone. Both skip the 20 by 20
// corner where they overlap: for a client of 800 by 600 the strips are 780 by 20 and 20 by 580. A
// ruler no longer than 20 has nothing beyond the corner to show.
void CMangaView::UpdateViewRuler(platform::ImageDisplay* hwnd) {
  if (!PrepareRulers()) return;
  const CImageViewWin32& horizontal = *aux->rulerH;
  const CImageViewWin32& vertical = *aux->rulerV;
  if (horizontal.Width() > 20) horizontal.Display(hwnd, 20, 0, 20, 0, horizontal.Width() - 20, 20);
  if (vertical.Height() > 20) vertical.Display(hwnd, 0, 20, 0, 20, 20, vertical.Height() - 20);
}

// ---- Mapping ----

void CMangaView::ClientToImage(double cx, double cy, double& ix, double& iy) const {
  FullClientToImage(*info, cx, cy, ix, iy);
}
void CMangaView::ImageToClient(double ix, double iy, double& cx, double& cy) const {
  FullImageToClient(*info, ix, iy, cx, cy);
}
// The neet:: prefix is needed: inside the class the plain name finds the member, which hides the
// free function.
void CMangaView::GetViewCenter(double& ix, double& iy) const { neet::GetViewCenter(*info, ix, iy); }
void CMangaView::SetViewCenter(double ix, double iy) { neet::SetViewCenter(*info, ix, iy); }
void CMangaView::SetViewCenter() { neet::SetViewCenter(*info); }
void CMangaView::SetViewAt(double ix, double iy, double cx, double cy) { neet::SetViewAt(*info, ix, iy, cx, cy); }
NRECT CMangaView::ShownClient() const { return neet::ShownClient(*info); }
NRECT CMangaView::ImageToViewRange(int x, int y, int w, int h, bool rotated, double scale) const {
  return neet::ImageToViewRange(*info, x, y, w, h, rotated, scale);
}
// Static, as the caller gives the scale and rectangle and nothing is read from a view.
void CMangaView::ImageToView(double ix, double iy, double scale, const NRECT& rect, double& vx, double& vy) {
  neet::ImageToView(ix, iy, scale, rect, vx, vy);
}

}  // namespace neet
