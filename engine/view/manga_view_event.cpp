/*
 * Turns view commands (resize, scroll, zoom, turn, mirror) into changes of the view's placement,
 * and draws the selection's moving outline. A handler first changes the zoom, angle or position
 * held by the view and its info, and then redraws, because the redraw reads that state. Zooming
 * reads the image point to hold before the zoom changes and puts it back afterwards. The outline
 * is drawn over finished pixels, so animating it needs no new composite of the layers.
 */
#include "engine/view/manga_view_event.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/arith.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/view/ants_draw.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"

namespace neet {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kRuler = 20;

// Corrects by one turn at most, so r must lie within a turn of the range 0 to 2π. The tests run in
// sequence: a tiny negative r such as -1e-17 rounds to exactly 2π after the addition, and the
// second test brings it to 0.
double WrapOnce(double r) {
  if (r < 0) r += kTwoPi;
  if (r >= kTwoPi) r -= kTwoPi;
  return r;
}

}  // namespace

void CMangaViewEvent::Redraw(platform::ImageDisplay* hwnd) { view->UpdateView(hwnd); }

void CMangaViewEvent::OnResize(int w, int h) {
  if (!view->viewImage) return;
  view->ResizeView(w, h);
  view->ResizeScrollBar();
}

void CMangaViewEvent::OnCenter(platform::ImageDisplay* hwnd, double ix, double iy) {
  view->SetViewCenter(ix, iy);
  Redraw(hwnd);
}

void CMangaViewEvent::OnMove(platform::ImageDisplay* hwnd, double ix, double iy, double cx, double cy) {
  view->SetViewAt(ix, iy, cx, cy);
  Redraw(hwnd);
}

void CMangaViewEvent::OnMoveNA(platform::ImageDisplay* hwnd, double ix, double iy, double cx, double cy) {
  view->SetViewAt(ix, iy, cx, cy);
  CUpdateViewState state = CUpdateViewState::DragZoom();
  view->UpdateView(hwnd, state);
}

// z is read only when direction is 0; otherwise the sign picks a step in or out.
void CMangaViewEvent::ZoomAboutCentre(platform::ImageDisplay* hwnd, int direction, double z) {
  double ix = 0, iy = 0;
  view->GetViewCenter(ix, iy);
  // A centre lying off the document is pulled to its nearest edge, so zooming brings the page back
  // into view.
  ix = std::clamp(ix, 0.0, double(view->DocWidth()));
  iy = std::clamp(iy, 0.0, double(view->DocHeight()));
  if (direction > 0)
    view->info->ZoomIn();
  else if (direction < 0)
    view->info->ZoomOut();
  else
    view->info->SetZoom(z);
  view->SetViewCenter(ix, iy);
  Redraw(hwnd);
}

// Keeps the image point under (cx, cy) in place, unless the zoomCenter setting sends the zoom to
// the view's centre. Direction 0 has no meaning of its own here: anything not positive zooms out.
void CMangaViewEvent::ZoomAboutPoint(platform::ImageDisplay* hwnd, int direction, double cx, double cy) {
  const CMangaSystem* system = view->engine ? view->engine->System() : nullptr;
  if (system && system->zoomCenter) {
    ZoomAboutCentre(hwnd, direction, 0);
    return;
  }
  double ix = 0, iy = 0;
  view->ClientToImage(cx, cy, ix, iy);
  ix = std::clamp(ix, 0.0, double(view->DocWidth()));
  iy = std::clamp(iy, 0.0, double(view->DocHeight()));
  if (direction > 0)
    view->info->ZoomIn();
  else
    view->info->ZoomOut();
  view->SetViewAt(ix, iy, cx, cy);
  Redraw(hwnd);
}

void CMangaViewEvent::OnZoomIn(platform::ImageDisplay* hwnd) { ZoomAboutCentre(hwnd, 1, 0); }
void CMangaViewEvent::OnZoomOut(platform::ImageDisplay* hwnd) { ZoomAboutCentre(hwnd, -1, 0); }
void CMangaViewEvent::OnZoomIn(platform::ImageDisplay* hwnd, double cx, double cy) { ZoomAboutPoint(hwnd, 1, cx, cy); }
void CMangaViewEvent::OnZoomOut(platform::ImageDisplay* hwnd, double cx, double cy) {
  ZoomAboutPoint(hwnd, -1, cx, cy);
}
void CMangaViewEvent::OnZoom(platform::ImageDisplay* hwnd, double z) { ZoomAboutCentre(hwnd, 0, z); }

// Fits the whole document into the client area with a 1% margin. With rulers, a 1020 x 820 client
// leaves 1000 x 800; a 2000 x 1000 document then gets min(0.5, 0.8) * 0.99 = 0.495. It calls no
// Redraw itself.
void CMangaViewEvent::OnZoomAdjust() {
  const CMangaSystem* system = view->engine ? view->engine->System() : nullptr;
  const bool rulers = system && system->rulerShow;
  int W = view->clientW;
  int H = view->clientH;
  if (rulers) {
    W -= kRuler;
    H -= kRuler;
  }
  if (W < 10 || H < 10) return;
  double dw = view->DocWidth();
  double dh = view->DocHeight();
  // A turned document needs the room of its bounding box, taken up to whole pixels: 1414.2 becomes
  // 1415.
  if (view->info->rot != 0) {
    double bw = 0, bh = 0;
    MinRotRect(NRECT(0, 0, view->DocWidth(), view->DocHeight()), view->info->rot, bw, bh);
    dw = TruncToInt32(bw + 1.0);
    dh = TruncToInt32(bh + 1.0);
  }
  view->info->SetZoom(std::min(W / dw, H / dh) * 0.99);
  view->DisposeScrollCache();
  view->SetViewCenter();
  // Centre in the area right of and below the rulers. The rulers stay at
  // the window's top and left whatever the view's turn and mirror, so the
  // shift is one in window directions.
  if (rulers) view->info->AddViewOnWindow(kRuler / 2, kRuler / 2);
}

// The UpdateViewRot path is taken only between two nonzero angles; a turn that starts or ends at
// 0, or a set full flag, takes the complete redraw.
void CMangaViewEvent::OnSetRot(platform::ImageDisplay* hwnd, double r, bool, bool full) {
  const double before = view->info->rot;
  view->info->SetRot(WrapOnce(r));
  if (before != 0 && view->info->rot != 0 && !full)
    view->UpdateViewRot(hwnd);
  else
    Redraw(hwnd);
}

void CMangaViewEvent::OnAddRot(platform::ImageDisplay* hwnd, double d, bool) {
  const double before = view->info->rot;
  view->info->SetRot(WrapOnce(before + d));
  if (before != 0 && view->info->rot != 0)
    view->UpdateViewRot(hwnd);
  else
    Redraw(hwnd);
}

void CMangaViewEvent::OnClearRotMirror(platform::ImageDisplay* hwnd) {
  view->ResetMargin();
  view->info->SetRot(0);
  view->info->mirrorX = 1;
  Redraw(hwnd);
}

void CMangaViewEvent::OnReverse(platform::ImageDisplay* hwnd) {
  view->ResetMargin();
  view->info->mirrorX = -view->info->mirrorX;
  Redraw(hwnd);
}

// Returns false when there is no outline to animate, and true when there is one, even if nothing
// is drawn this time because it is hidden, out of sight or the copy could not be sized.
bool CMangaViewEvent::OnAnts(platform::ImageDisplay* hwnd, int phase, double ox, double oy, bool force,
                             bool onCopy) {
  antsLarge = 0;
  CMangaEngine* document = view->engine;
  if (!document) return false;
  const CMangaSystem* system = document->System();
  CMangaSelect* select = document->ActiveSelect();
  if (!select || !system || !system->antsEnabled || system->quickMask) return false;
  CMangaSelect::Outline& ants = select->Ants();
  if (ants.edges.empty() || view->floating->TransformMode()) return false;
  if (!(system->selectDisplay & CMangaSystem::kSelectAnts) && !force) return true;

  double cx = 0, cy = 0;
  view->ImageToClient(ox, oy, cx, cy);
  const int W = view->viewImage->Width();
  const int H = view->viewImage->Height();
  NRECT clip(0, 0, W, H);
  if (system->rulerShow) clip.Set(kRuler, kRuler, W - kRuler, H - kRuler);

  // Client box of the outline: the image box of its edges mapped through the
  // view, with room for the runs of one edge at high zoom.
  int minX = ants.edges.front().x, maxX = minX, minY = ants.edges.front().y, maxY = minY;
  for (const TAntsData& e : ants.edges) {
    minX = std::min(minX, e.x);
    maxX = std::max(maxX, e.x);
    minY = std::min(minY, e.y);
    maxY = std::max(maxY, e.y);
  }
  double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  bool first = true;
  // Bit 0 of corner picks right over left, bit 1 bottom over top. All four are mapped because
  // under a turn or mirror any of them can become an extreme; the + 1 takes in the far side of the
  // last pixel.
  for (int corner = 0; corner < 4; ++corner) {
    double px = 0, py = 0;
    view->ImageToClient(ox + ((corner & 1) ? maxX + 1.0 : double(minX)), oy + ((corner & 2) ? maxY + 1.0 : double(minY)),
                        px, py);
    bx0 = first ? px : std::min(bx0, px);
    by0 = first ? py : std::min(by0, py);
    bx1 = first ? px : std::max(bx1, px);
    by1 = first ? py : std::max(by1, py);
    first = false;
  }
  // The margin is 3 pixels up to zoom 1 and grows with it: 10 at zoom 8.
  const double pad = std::ceil(std::max(1.0, view->info->zoom)) + 2.0;
  NRECT box(TruncToInt32(std::floor(bx0 - pad)), TruncToInt32(std::floor(by0 - pad)), 0, 0);
  box.w = TruncToInt32(std::ceil(bx1 + pad)) - box.x;
  box.h = TruncToInt32(std::ceil(by1 + pad)) - box.y;
  NRECT area;
  area.GetAnd(box, clip);
  if (area.w <= 0 || area.h <= 0) return true;

  ants.ofsX = 0;
  ants.ofsY = 0;
  ants.angle = -view->info->rot;
  ants.zoom = view->info->zoom;
  ants.mirrored = view->info->UseMirror();
  ants.clipX = area.x;
  ants.clipY = area.y;
  ants.clipW = area.w;
  ants.clipH = area.h;
  if (ants.edges.size() > kSmallAnts) antsLarge = 1;
  const TBpp32 white = Bpp32(0xffffffff);
  const TBpp32 black = Bpp32(0xff000000);
  const int originX = TruncToInt32(cx);
  const int originY = TruncToInt32(cy);

  if (onCopy || view->curveBaseInCache) {
    // viewCache holds a layer preview, or the picture a curve drag draws
    // over: draw over a copy of what is shown and leave the cache intact.
    CImageViewWin32 copy(area.w, area.h);
    if (copy.Width() != area.w || copy.Height() != area.h) return true;
    const CImageViewWin32* shown = onCopy ? view->viewCache.get() : view->viewImage.get();
    copy.Blt(0, 0, shown, area.x, area.y, area.w, area.h);
    // The copy starts at the area's corner, so clip and origin move into its coordinates: with
    // area.x 100, an originX of 130 becomes 30.
    ants.clipX = 0;
    ants.clipY = 0;
    PutRegionFast(ants, copy, phase, white, black, originX - area.x, originY - area.y);
    copy.Display(hwnd, area.x, area.y);
    return true;
  }
  // Restoring the area from viewImage erases the previous phase; without it, successive phases
  // would pile up in viewCache.
  view->viewCache->Blt(area.x, area.y, view->viewImage.get(), area.x, area.y, area.w, area.h);
  PutRegionFast(ants, *view->viewCache, phase, white, black, originX, originY);
  view->PushDisplay(hwnd, view->viewCache.get(), area.x, area.y, area.w, area.h);
  return true;
}

}  // namespace neet
