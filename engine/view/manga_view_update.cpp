// The update pipeline of CMangaView: from an image rectangle that changed,
// or from the whole client area, to pixels in the window.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/arith.h"
#include "engine/base/stopwatch.h"
#include "engine/base/units.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/document/manga_vector_render.h"
#include "engine/image/rotate.h"
#include "engine/image/span_fill.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_draw.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/render_scale.h"

namespace neet {

namespace {

// The colour of the area around the document.
constexpr uint32_t kSurround = 0xff707070;
// Above this many mip pixels a partial update is done as a whole redraw
// (2048 × 2048).
constexpr double kPartialLimit = 4194304.0;
// Profiler slots of the stages.
enum : int { kBenchResTmp = 4, kBenchResShow, kBenchVector, kBenchDrawShow, kBenchShowTmp, kBenchTmpDest, kBenchPost };
// Margin image deltas below this many client pixels are a plain blit.
constexpr double kMarginReach = 256.0;

// Times one stage into a profiler slot.
class StageTimer {
 public:
  // Being scope-bound, the slot is also closed when a stage returns early, as the one around
  // shownImage.Resize can.
  explicit StageTimer(int slot) : slot_(slot) { MangaBench()->Begin(slot_); }
  ~StageTimer() { MangaBench()->End(slot_); }
  StageTimer(const StageTimer&) = delete;
  StageTimer& operator=(const StageTimer&) = delete;

 private:
  int slot_;
};

// Rounds towards minus infinity, so positions left of or above the origin do not shift by a pixel:
// -0.5 becomes -1, where plain truncation would give 0.
int FloorToInt(double v) { return TruncToInt32(std::floor(v)); }

// The next even number at or above v.
int RoundUpEven(int v) { return v + (v & 1); }

// Whether some vector layer has an object to draw.
bool AnyVectorVisible(const CMangaEngine& document) {
  for (int i = 0; i < document.LayerNum(); ++i) {
    const CMangaLayer* layer = document.LayerAt(i);
    if (layer && layer->TypeVector() && layer->VectorVisible()) return true;
  }
  return false;
}

}  // namespace

// ---- Entry points ----

void CMangaView::UpdateView(platform::ImageDisplay* hwnd) {
  CUpdateViewState state;
  UpdateView(hwnd, state);
}

// While the engine is busy the existing picture is shown again without rendering, and
// state.updated keeps its old value. Otherwise the all-zero rectangle asks UpdateViewPart for the
// whole view.
void CMangaView::UpdateView(platform::ImageDisplay* hwnd, CUpdateViewState& state) {
  if (!engine) return;
  if (engine->Busy()) {
    // A long document-wide operation pumps messages: repaint what we have.
    DisplayView(hwnd);
    return;
  }
  UpdateViewPart(hwnd, 0, 0, 0, 0, state);
}

void CMangaView::UpdateViewDirty(platform::ImageDisplay* hwnd) {
  if (!engine) return;
  AddDirty();
  UpdateView(hwnd);
}

void CMangaView::UpdateViewRot(platform::ImageDisplay* hwnd) {
  CUpdateViewState state = CUpdateViewState::Rotation();
  UpdateView(hwnd, state);
}

void CMangaView::UpdateViewBeforeCurveOp(platform::ImageDisplay* hwnd) {
  CUpdateViewState state = CUpdateViewState::BeforeCurveOp();
  UpdateView(hwnd, state);
  // Set after the redraw, because UVPostProcess clears the flag whenever it copies a partial
  // rectangle into viewCache.
  curveBaseInCache = true;
}

// Blits the margin image into the view image so that the part rendered for
// the margin origin, moved by (sx, sy) client pixels, lands under the view.
void CMangaView::BlitMargin(double sx, double sy) {
  const int W = viewImage->Width();
  const int H = viewImage->Height();
  // Centres the margin image over the view, then shifts it. A view 800 wide with a margin image
  // 1312 wide starts at (800 - 1312) / 2 = -256; with sx = 100 it starts at -356, so the picture
  // moves left by 100.
  const int x = TruncToInt32((W - marginImage->Width()) / 2 - sx);
  const int y = TruncToInt32((H - marginImage->Height()) / 2 - sy);
  viewImage->Blt(x, y, marginImage.get());
}

// Runs the stages in a fixed order: tmpImage is sized first, since the visible rectangle is
// computed from it; the layers are composited into shownImage, placed in tmpImage, then stretched
// and turned into the target. cz and mz are stored in members because later stages read them from
// there.
void CMangaView::UpdateViewPart(platform::ImageDisplay* hwnd, int x, int y, int w, int h,
                                CUpdateViewState& state) {
  // Callers usually test this, but a redraw of an unbound view has nothing
  // to draw from.
  if (!engine) return;
  const bool whole = IsAll(x, y, w, h);
  const TRenderScale scale = RenderScale(info->zoom);
  cz = scale.cz;
  mz = scale.mz;
  const double g = scale.g;
  const double theta = info->rot;
  const CMangaSystem* system = System();
  CImage32* target = viewImage.get();

  const bool useMargin = system && system->scrollMargin && state.quick && !state.rotating;
  if (useMargin) {
    target = marginImage.get();
    // The scroll since the margin image was rendered, turned by the view rotation because the
    // offset is stored in unrotated axes. At rotation 0 with marginX 0 and viewX 100, sx is -100,
    // and BlitMargin moves the picture right by 100.
    const double dx = double(TruncToInt32(marginX - info->viewX));
    const double dy = double(TruncToInt32(marginY - info->viewY));
    double sx = dx * std::cos(theta) + dy * std::sin(theta);
    const double sy = dy * std::cos(theta) - dx * std::sin(theta);
    if (info->UseMirror()) sx = -sx;
    // While both shifts stay under the reach and no rebase is asked for, the picture already
    // rendered is only moved and no layer is composited. Otherwise the margin image becomes the
    // target and is rendered again below.
    if (std::fabs(sx) < kMarginReach && std::fabs(sy) < kMarginReach && !state.rebase) {
      BlitMargin(sx, sy);
      DrawRulerAll();
      if (state.display) DisplayView(hwnd);
      state.updated.Set(0, 0, viewImage->Width(), viewImage->Height());
      UpdateViewCache();
      return;
    }
    // The new origin from which later shifts are measured; it must match the offset this render
    // uses, or the next quick scroll would place the picture wrongly.
    marginX = TruncToInt32(info->viewX);
    marginY = TruncToInt32(info->viewY);
  }

  // The size is measured in mip pixels: 4096 × 4096 image pixels at g = 0.5 make 2048 × 2048,
  // which just reaches the limit. Such an update renders everything visible, yet `whole` stays
  // false, so the last stages still deal only with the given rectangle.
  const bool wholeRedraw = whole || (w * g) * (h * g) >= kPartialLimit;
  if (wholeRedraw) {
    StageTimer timer(kBenchResTmp);
    // Only a whole redraw sizes and clears tmpImage. A partial one draws over what the last whole
    // redraw left there, so it relies on zoom, rotation and target size being unchanged since. The
    // target's size counts, as the margin image can differ from the view image.
    UVResizeViewTmp(target, mz, theta);
  }

  // Corners saturate: a rectangle reaching past the 32-bit range still
  // clamps to the document instead of wrapping round.
  int x0 = x, y0 = y, x1 = TruncToInt32(double(x) + w), y1 = TruncToInt32(double(y) + h);
  // The scroll offset is in client pixels, and dividing by mz turns it into render pixels, the
  // unit of tmpImage. With no part of the document in reach, a whole redraw shows just the
  // surround, and a partial one changes nothing.
  if (!UVShownCoord(&x0, &y0, &x1, &y1, info->viewX / mz, info->viewY / mz, wholeRedraw)) {
    if (wholeRedraw) {
      target->Fill(Bpp32(kSurround));
      if (useMargin) BlitMargin(0, 0);
      DrawRulerAll();
      if (state.display) DisplayView(hwnd);
      state.updated.Set(0, 0, viewImage->Width(), viewImage->Height());
      // The cursor and the ants are drawn over the cache: keep it current.
      UpdateViewCache();
    }
    return;
  }

  NRECT S(x0, y0, x1 - x0, y1 - y0);
  const int step = std::max(1, TruncToInt32(1.0 / g));
  // Below zoom 1, one mip pixel stands for step × step image pixels (4 × 4 at g = 0.25), so S has
  // to sit on that grid for shownImage to line up with the mip level.
  if (info->zoom < 1) S.Align(step);
  int Hs = TruncToInt32(S.h * g);
  int Ws = TruncToInt32(S.w * g);
  if (g < 1 && wholeRedraw) {
    // Drop the last mip row or column that only partly lies on the document.
    if ((y1 - y0) % step != 0 && Hs > 1) --Hs;
    // A last remaining column is kept, so a very narrow picture does not end up with width 0.
    if ((x1 - x0) % step != 0 && Ws > 1) --Ws;
  }
  {
    StageTimer timer(kBenchResShow);
    // If the image cannot be sized, the update ends here, with the view image and state.updated
    // left as they were.
    if (!shownImage.Resize(Ws, Hs)) return;
  }
  if (wholeRedraw && !state.quick && state.fine) {
    StageTimer timer(kBenchVector);
    // Runs before compositing, so that the vector layers' images match the current zoom and
    // scroll. Quick, non-fine and partial updates skip this and leave those images as they are.
    for (int i = 0; i < engine->LayerNum(); ++i) UpdateVectorCache(i);
  }
  {
    StageTimer timer(kBenchDrawShow);
    // `!whole` is passed beside wholeRedraw so that a large rectangle redrawn whole still counts
    // as partial when the scroll cache is chosen.
    UVDrawShown(S, scale.level, g, wholeRedraw, !whole, state);
    draw->DrawOverlay(&shownImage, S, scale.level, g);
  }
  {
    StageTimer timer(kBenchShowTmp);
    UVShownToTmp(S, info->viewX / mz, info->viewY / mz, wholeRedraw, state);
  }
  {
    StageTimer timer(kBenchTmpDest);
    UVTmpToDest(target, x, y, w, h, state);
    if (useMargin) BlitMargin(0, 0);
  }
  StageTimer timer(kBenchPost);
  UVPostProcess(hwnd, x, y, w, h, state, target);
}

// ---- Stages ----

bool CMangaView::UVShownCoord(int* x0, int* y0, int* x1, int* y1, double ox, double oy, bool fromClient) {
  const int docW = DocWidth();
  const int docH = DocHeight();
  // Works back from tmpImage's size to image pixels around the document centre. With docW 1000,
  // tmpImage 800 wide, cz 2 and no scroll, x0 = 500 - 200 = 300 and x1 = 300 + 400 + 2 = 702; the
  // extra 2 makes up for rounding at both ends.
  if (fromClient) {
    const double Wt = tmpImage->Width();
    const double Ht = tmpImage->Height();
    *x0 = FloorToInt(docW * 0.5 - (Wt / cz) * 0.5 - ox / cz);
    *y0 = FloorToInt(docH * 0.5 - (Ht / cz) * 0.5 - oy / cz);
    *x1 = TruncToInt32(*x0 + Wt / cz + 2.0);
    *y1 = TruncToInt32(*y0 + Ht / cz + 2.0);
  }
  // Tested on the corners before they are clamped. The differences are taken in 64 bits, because a
  // corner saturated at the top of the int range minus a negative one would overflow.
  const bool visible = !(*x0 >= docW || *y0 >= docH || *x1 < 0 || *y1 < 0 || int64_t(*x1) - *x0 <= 0 ||
                         int64_t(*y1) - *y0 <= 0);
  *x0 = std::max(*x0, 0);
  *y0 = std::max(*y0, 0);
  *x1 = std::min(*x1, docW);
  *y1 = std::min(*y1, docH);
  return visible;
}

// Needs the final target size, and must run before UVShownCoord and UVShownToTmp, which place the
// document relative to tmpImage's centre.
void CMangaView::UVResizeViewTmp(const CImage32* target, double residual, double angle) {
  if (residual == 1 && angle == 0) {
    tmpImage->Resize(target->Width(), target->Height());
  } else {
    // Large enough that the rotated, residually scaled picture covers the
    // whole target with two pixels to spare on each side.
    double bw = 0;
    double bh = 0;
    MinRotRect(NRECT(0, 0, target->Width() + 4, target->Height() + 4), info->rot, bw, bh);
    // Dividing by the residual gives the size before the final stretch: a target 800 wide,
    // unrotated at residual 0.75, needs 804 / 0.75 + 1 = 1073, made 1074. Even sizes put the
    // centre that UVTmpToDest turns about on a whole pixel.
    tmpImage->Resize(RoundUpEven(TruncToInt32(bw / residual + 1.0)), RoundUpEven(TruncToInt32(bh / residual + 1.0)));
  }
  // UVShownToTmp draws only the document's part, so what it leaves uncovered must already hold the
  // surround colour.
  tmpImage->Fill(Bpp32(kSurround));
}

void CMangaView::UVDrawShown(const NRECT& S, int level, double g, bool wholeRedraw, bool partial,
                             CUpdateViewState& state) {
  const CMangaSystem* system = System();
  // Cached tiles hold no vector layers, so with vector objects to draw the cache serves only quick
  // updates. Fine updates use it for true whole redraws without such objects.
  const bool cache = system && system->scrollCache &&
                     (state.quick || (!AnyVectorVisible(*engine) && wholeRedraw && !partial));
  if (cache)
    UVDrawShownSC(S, level, g, state);
  else
    UVDrawShownNS(S, level, g, wholeRedraw, state);
}

void CMangaView::UVDrawShownNS(const NRECT& S, int level, double g, bool wholeRedraw, CUpdateViewState& state) {
  const CMangaSystem* system = System();
  // Partial updates go through DrawCanvas even when multithreading is on.
  if (system && system->multiThread && wholeRedraw)
    draw->DrawCanvasMT(&shownImage, S, level, g, !state.fine);
  else
    draw->DrawCanvas(&shownImage, wholeRedraw, S, level, g, !state.fine, -1, 0);
}

void CMangaView::DrawRenderOverlays(CImage32* image, const NRECT& area, bool quick) {
  aux->DrawGrid(image, area, quick);
  aux->DrawBrushSnap(image, area, quick);
}

void CMangaView::UVShownToTmp(const NRECT& S, double ox, double oy, bool wholeRedraw, CUpdateViewState& state) {
  const int Wt = tmpImage->Width();
  const int Ht = tmpImage->Height();
  const int Ws = shownImage.Width();
  const int Hs = shownImage.Height();
  // The render position of image point (0, 0), with the document centred in tmpImage. With
  // tmpImage 800 wide, docW 1000 and cz 2 it is 400 - 1000 = -600, so S.x = 300 lands at px = 0
  // when there is no scroll.
  tmpOrgX = Wt * 0.5 - DocWidth() * 0.5 * cz;
  tmpOrgY = Ht * 0.5 - DocHeight() * 0.5 * cz;
  const int px = FloorToInt(S.x * cz + tmpOrgX + ox);
  const int py = FloorToInt(S.y * cz + tmpOrgY + oy);
  tmpOrgX += ox;
  tmpOrgY += oy;
  // throughLocal leaves values relative to its local image in these members, so each call has to
  // start them afresh.
  tmpOfsX = tmpOfsY = 0;

  // Grid and snap guides are drawn through a local image that holds the
  // part of tmpImage they may touch; tmpOrg and tmpOfs tell them where it
  // lies.
  auto throughLocal = [&](const NRECT& r) {
    CImage32 local(r.w, r.h);
    // Without a local image of the full size the guides are left out, and tmpImage keeps the plain
    // picture.
    if (local.Width() != r.w || local.Height() != r.h) return;
    local.Blt(0, 0, tmpImage.get(), r.x, r.y, r.w, r.h);
    // Moves the origin by the local image's corner so that the guides fall on the same document
    // points as they would in tmpImage.
    tmpOrgX -= r.x;
    tmpOrgY -= r.y;
    tmpOfsX = r.x;
    tmpOfsY = r.y;
    DrawRenderOverlays(&local, NRECT(0, 0, r.w, r.h), state.quick);
    tmpImage->Blt(r.x, r.y, &local);
  };

  if (info->zoom > 1) {
    const int dw = TruncToInt32(Ws * cz);
    const int dh = TruncToInt32(Hs * cz);
    tmpImage->BltStr(px, py, dw, dh, &shownImage);
    // The enlarged picture can reach past tmpImage, for instance 402 image pixels at cz 2 make 804
    // for a width of 800. The local copy is therefore limited to the part inside, and nothing is
    // drawn when no part is.
    TClipSize size{Wt, Ht};
    TClipFillInfo clip{px, py, dw, dh};
    if (ClipFillInfo(&size, &clip)) throughLocal(NRECT(clip.x, clip.y, clip.w, clip.h));
    return;
  }
  // At zoom 1 and below cz equals the mip reduction, so shownImage is already at render scale and
  // is copied without stretching.
  tmpImage->Blt(px, py, &shownImage);
  if (wholeRedraw)
    DrawRenderOverlays(tmpImage.get(), NRECT(px, py, Ws, Hs), state.quick);
  else
    throughLocal(NRECT(px, py, Ws, Hs));
}

bool CMangaView::RotAA(double angle) {
  if (angle == 0) return false;
  const double degrees = angle * 180.0 / std::numbers::pi;
  for (double right : {90.0, 180.0, 270.0, 360.0})
    if (std::fabs(degrees - right) <= 0.1) return false;
  return true;
}

bool CMangaView::IsAA(double residual, double angle, const CUpdateViewState& state) const {
  const bool free = RotAA(angle);
  bool aa = free || residual != 1;
  // Quick updates give up smoothing only under a free rotation. A quick, fine redraw at zoom 0.75
  // without rotation still gets it, as its residual is not 1.
  if (state.quick && free) aa = false;
  return aa && !state.rotating && state.fine;
}

void CMangaView::UVTmpToDest(CImage32* target, int x, int y, int w, int h, CUpdateViewState& state) {
  const int Wt = tmpImage->Width();
  const int Ht = tmpImage->Height();
  const int cx = TruncToInt32(Wt * 0.5);
  const int cy = TruncToInt32(Ht * 0.5);
  const CVector2<double> mirror(info->mirrorX, info->mirrorY);
  const double theta = info->rot;
  const bool aa = IsAA(mz, theta, state);
  const CMangaSystem* system = System();

  if (!IsAll(x, y, w, h)) {
    // R covers the changed image rectangle after scaling and turning. Only that part of the target
    // is written, while the turn is still about the centre of the whole tmpImage.
    const NRECT R = ImageToViewRange(x, y, w, h, info->UseRM(), cz);
    BltRot32(target, tmpImage.get(), theta, mz, aa, &mirror, R.x, R.y, R.w, R.h, cx, cy);
    if (state.snapCurve) aux->DrawBrushSnapCurve(target, R, state.quick);
    return;
  }
  // The shortcut for an upright, unmirrored, unsmoothed picture: it needs no rotation code, only
  // centring. A tmpImage 1074 wide at mz 0.75 in a target 800 wide starts at floor(400 - 402.75) =
  // -3.
  if (theta == 0 && !aa && state.quick && !info->UseMirror()) {
    const int px = FloorToInt(target->Width() * 0.5 - Wt * 0.5 * mz);
    const int py = FloorToInt(target->Height() * 0.5 - Ht * 0.5 * mz);
    if (mz == 1)
      target->Blt(px, py, tmpImage.get());
    else
      target->BltStr(px, py, TruncToInt32(Wt * mz), TruncToInt32(Ht * mz), tmpImage.get());
  } else if (system && system->multiThread) {
    BltRot32MT(target, tmpImage.get(), theta, mz, aa, &mirror, cx, cy);
  } else {
    BltRot32(target, tmpImage.get(), theta, mz, aa, &mirror, cx, cy);
  }
  // Drawn on the target after the turn, unlike the grid and snap guides, which go into tmpImage
  // and are turned with it.
  if (state.snapCurve) aux->DrawBrushSnapCurve(target, NRECT(0, 0, target->Width(), target->Height()), state.quick);
}

void CMangaView::DrawTransformHandles() {
  CImage32* image = viewImage.get();
  if (!floating->TransformFree()) {
    std::vector<CVector2<double>> handles;
    floating->GetTransformAnchor8(handles);
    // The modulo joins the last handle to the first. An empty list never enters the loop, so there
    // is no division by zero. All lines are drawn before the handles, which therefore stay on top.
    const size_t n = handles.size();
    for (size_t i = 0; i < n; ++i) {
      const CVector2<double>& a = handles[i];
      const CVector2<double>& b = handles[(i + 1) % n];
      aux->DrawAnchorLine(image, a.x, a.y, b.x, b.y);
    }
    for (const CVector2<double>& p : handles) aux->DrawAnchorRect(image, p.x, p.y, false);
    return;
  }
  CVector2<double> corner[4];
  for (int i = 0; i < 4; ++i) corner[i] = *floating->TransformV(i);
  for (int i = 0; i < 4; ++i) {
    const CVector2<double>& a = corner[i];
    const CVector2<double>& b = corner[(i + 1) % 4];
    aux->DrawAnchorLine(image, a.x, a.y, b.x, b.y);
  }
  for (int i = 0; i < 4; ++i) {
    const CVector2<double>& a = corner[i];
    const CVector2<double>& b = corner[(i + 1) % 4];
    aux->DrawAnchorRect(image, a.x, a.y, false);
    // A free transform gets a handle at each corner and one halfway along each edge.
    aux->DrawAnchorRect(image, (a.x + b.x) * 0.5, (a.y + b.y) * 0.5, false);
  }
}

void CMangaView::UVPostProcess(platform::ImageDisplay* hwnd, int x, int y, int w, int h, CUpdateViewState& state,
                               CImage32* target) {
  const bool whole = IsAll(x, y, w, h);
  const CMangaSystem* system = System();
  const bool quickMask = system && system->quickMask;
  CMangaLayer* active = engine->ActiveLayer();
  // Editing marks are left out of quick updates, and a partial update draws them only in quick
  // mask mode.
  if (!state.quick && (whole || quickMask)) {
    if (active && active->Visible() && aux->anchorShow) aux->DrawAnchor(active);
    if (floating->TransformMode()) DrawTransformHandles();
  }
  aux->DrawAnchorMaterial(active);
  const CMangaComicGuide& guide = engine->ComicGuide();
  // The target is the view image here, since the margin image is used only for quick updates.
  if (!state.quick && guide.present && guide.visible) aux->DrawComicTemplate(target);

  if (whole) {
    DrawRulerAll();
    if (state.display) DisplayView(hwnd);
    state.updated.Set(0, 0, viewImage->Width(), viewImage->Height());
    UpdateViewCache();
    return;
  }
  const NRECT R = ImageToViewRange(x, y, w, h, info->UseRM(), cz);
  if (RulerOn()) {
    // The partial redraw has painted over any ruler inside R, so both rulers are copied back there
    // before the rectangle is shown.
    viewImage->Blt(R.x, R.y, aux->rulerH.get(), R.x, R.y, R.w, R.h);
    viewImage->Blt(R.x, R.y, aux->rulerV.get(), R.x, R.y, R.w, R.h);
  }
  if (state.display) PushDisplay(hwnd, viewImage.get(), R.x, R.y, R.w, R.h);
  state.updated = R;
  viewCache->Blt(R.x, R.y, viewImage.get(), R.x, R.y, R.w, R.h);
  // viewCache has just been changed inside R, so it no longer holds the picture
  // UpdateViewBeforeCurveOp stored.
  curveBaseInCache = false;
}

// ---- Vector caches ----

namespace {

// v′ = (v − render origin) / g + image origin on each axis, the origins as
// the scene's last rendering recorded them.
void SceneGuidesToImage(CMangaVector& object, double g) {
  // Rejects zero, negative and NaN, as g is a divisor. With g 0.5, offset 50 and origin 300, a
  // guide at 150 maps to 100 / 0.5 + 300 = 500.
  if (!(g > 0)) return;
  auto map = [&object, g](double& x, double& y) {
    x = (x - object.sceneOffsetX) / g + object.sceneOriginX;
    y = (y - object.sceneOffsetY) / g + object.sceneOriginY;
  };
  for (CLine& line : object.scene.screenLines) {
    map(line.x1, line.y1);
    map(line.x2, line.y2);
  }
  for (CVector2<double>& p : object.scene.vanishingPoints) map(p.x, p.y);
}

}  // namespace

void CMangaView::UpdateVectorCache(int i) {
  if (!engine) return;
  CMangaLayer* layer = engine->LayerAt(i);
  if (!layer || !layer->TypeVector()) return;
  CMangaLayer::VectorList& objects = layer->Vectors();
  // Cleared before the visibility test, so that a hidden layer keeps no anchors from an earlier
  // rendering.
  for (int k = 0; k < objects.count(); ++k) objects[k]->ClearAnchor();
  if (!layer->Visible()) return;
  CImage32& cache = layer->ViewImage();
  if (!layer->VectorVisible()) {
    // With nothing to draw, a single cleared pixel replaces a view-sized image.
    cache.Resize(1, 1);
    cache.Fill(TBpp32{});
    return;
  }

  const TRenderScale scale = RenderScale(info->zoom);
  cz = scale.cz;
  mz = scale.mz;
  const double g = scale.g;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Gives the same rectangle as a whole redraw in UpdateViewPart, so cache and shownImage line up.
  // It reads tmpImage's size, which must already fit the current zoom and rotation.
  UVShownCoord(&x0, &y0, &x1, &y1, info->viewX / mz, info->viewY / mz, true);
  NRECT shown(x0, y0, x1 - x0, y1 - y0);
  if (info->zoom < 1) shown.Align(std::max(1, TruncToInt32(1.0 / g)));
  vecOrgX = shown.x;
  vecOrgY = shown.y;
  cache.Resize(TruncToInt32(shown.w * g), TruncToInt32(shown.h * g));
  cache.Fill(TBpp32{});

  const int activeIndex = engine->ActiveIndex();
  const CMangaLayer* activeLayer = engine->ActiveLayer();
  // Group -1 means no group, so two ungrouped layers are not taken as linked.
  const bool linked = activeLayer && layer->Group() != -1 && layer->Group() == activeLayer->Group();
  const bool inActiveFolder =
      activeLayer && activeLayer->Type() == layerTypeFolder && engine->BelongFolder(i, activeLayer->ID());
  // Moves are rounded to whole pixels, halves upwards: 2.5 gives 3 and -2.5 gives -2.
  const double moveX = std::floor(layer->MovingX() + 0.5);
  const double moveY = std::floor(layer->MovingY() + 0.5);

  int gapX = 0;
  int gapY = 0;
  if (vertexDrag) {
    const CMangaSystem* system = System();
    const int mx = system ? system->frameMarginX : 0;
    const int my = system ? system->frameMarginY : 0;
    // Unit 1 takes the margin as image pixels, so 20 at g 0.5 gives 10. Otherwise it is divided by
    // 10 for the centimetre conversion, and the added 1 keeps truncation from making the gap too
    // small.
    if (system && system->frameMarginUnit == 1) {
      gapX = TruncToInt32(mx * g);
      gapY = TruncToInt32(my * g);
    } else {
      gapX = TruncToInt32(Cm2Pixel(mx / 10.0 * g, engine->Dpi())) + 1;
      gapY = TruncToInt32(Cm2Pixel(my / 10.0 * g, engine->Dpi())) + 1;
    }
  }

  for (int k = 0; k < objects.count(); ++k) {
    CMangaVector* object = objects[k];
    if (!object->prop.visible) continue;
    CRenderVectorInfo request;
    // Puts image point (vecOrgX, vecOrgY) at cache pixel (0, 0). With vecOrgX 300 and g 0.5 the
    // origin is -150, so image x 500 lands at 250 - 150 = 100.
    request.originX = -vecOrgX * g;
    request.originY = -vecOrgY * g;
    request.scaleX = g;
    request.scaleY = g;
    request.aaMode = int32_t(layer->AA());
    request.collectAnchors = aux->anchorShow;
    // Objects that take part in the running move are drawn displaced; the others stay in place.
    if (linked || inActiveFolder || objects.selected(k)) {
      request.moveX = moveX;
      request.moveY = moveY;
    }
    const bool dragged = vertexDrag && i == activeIndex && k == objects.current();
    if (vertexDrag) {
      request.gapX = gapX;
      request.gapY = gapY;
    }
    request.frameGuides = dragged;
    request.markedVertex = dragged ? dragVertex : -1;
    const bool drawn = object->RenderObject(&cache, &request);
    // A scene that collected its perspective guides left them in cache
    // pixels relative to the part it drew: into image coordinates.
    if (drawn && object->prop.type == vectorType3D && object->scene.collectGuides)
      SceneGuidesToImage(*object, g);
  }
}

}  // namespace neet
