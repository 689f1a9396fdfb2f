#include "engine/panels/navi_view.h"

#include <algorithm>
#include <cmath>

#include "engine/base/arith.h"
#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/draw/line_draw.h"
#include "engine/image/rect.h"
#include "engine/image/stretch.h"
#include "engine/input/manga_event.h"
#include "engine/panels/panel_frame.h"
#include "engine/view/manga_view.h"
#include "engine/view/view_scroll_bars.h"

namespace neet {

namespace {

constexpr TBpp32 kRed = Bpp32(0xffff0000u);
constexpr TBpp32 kWhite = Bpp32(0xffffffffu);
// The axis-aligned frame: two red outlines, a faint white one inside.
constexpr uint8_t kInnerWhite = 96;

CMangaEngine* Document(CMangaView* view) { return view ? view->engine : nullptr; }

}  // namespace

void CMangaNaviView::OnResize(CMangaView* view, int width, int height, bool smooth) {
  CMangaEngine* doc = Document(view);
  if (!doc) {
    image_.Resize(width, height);
    fitEmpty_ = true;
    return;
  }
  const int imageH = height - toolBarHeight_;
  image_.Resize(width, imageH);
  NRECT fit;
  FitRect(width, imageH, doc->Width(), doc->Height(), fit);
  // A page thinner than a navigator pixel (a one-pixel strip) still shows
  // as a line, or the user could neither see nor point along it.
  fitEmpty_ = width < 1 || imageH < 1;
  if (!fitEmpty_) fit.Set(0, 0, std::max(fit.w, 1), std::max(fit.h, 1));

  doc->ResizePreview(fit.w, fit.h);
  CImage32& render = doc->CanvasPreview();
  DrawPreview(*doc, &render, doc->PreviewScale(), doc->CheckerBG() ? kWhite : doc->BGColor());
  Draw(&doc->NaviPreview(), &render, smooth);
  doc->Merged().DirtyRect()->SetNull();
}

void CMangaNaviView::Draw(CImage32* target, const CImage32* source, bool smooth) {
  const int64_t pixels = int64_t(target->Width()) * target->Height();
  if (pixels <= kSmoothPixels || smooth)
    Stretch32(target, source, 0, 0, target->Width(), target->Height(), stretchAverage, nullptr);
  else
    target->BltStr(source);
}

bool CMangaNaviView::Scales(CMangaView* view, double* sx, double* sy) const {
  CMangaEngine* doc = Document(view);
  if (!doc || fitEmpty_ || doc->Width() < 1 || doc->Height() < 1) return false;
  *sx = double(doc->NaviPreview().Width()) / doc->Width();
  *sy = double(doc->NaviPreview().Height()) / doc->Height();
  return *sx > 0 && *sy > 0;
}

void CMangaNaviView::NaviImgPos(CMangaView* view, int* x, int* y) const {
  CMangaEngine* doc = Document(view);
  if (!doc) {
    *x = *y = 0;
    return;
  }
  *x = image_.Width() / 2 - doc->NaviPreview().Width() / 2;
  *y = image_.Height() / 2 - doc->NaviPreview().Height() / 2;
}

bool CMangaNaviView::Mapping(CMangaView* view, double* sx, double* sy, int* ox, int* oy) const {
  if (!Scales(view, sx, sy)) return false;
  NaviImgPos(view, ox, oy);
  return true;
}

void CMangaNaviView::ClientToImage(CMangaView* view, int x, int y, double* ix, double* iy) const {
  double sx, sy;
  int ox, oy;
  *ix = *iy = 0;
  if (!Mapping(view, &sx, &sy, &ox, &oy)) return;
  *ix = (x - ox) / sx;
  *iy = (y - oy) / sy;
}

void CMangaNaviView::ImageToClient(CMangaView* view, int ix, int iy, int* x, int* y) const {
  double sx, sy;
  int ox, oy;
  *x = *y = 0;
  if (!Mapping(view, &sx, &sy, &ox, &oy)) return;
  const double z = view->info->zoom;
  *x = TruncToInt32(sx / z * ix + ox);
  *y = TruncToInt32(sy / z * iy + oy);
}

void CMangaNaviView::UpdateView(platform::ImageDisplay* window, CMangaView* view) {
  image_.Fill(background_);
  CMangaEngine* doc = Document(view);
  if (!doc) {
    image_.Display(window, 0, 0);
    return;
  }
  if (doc->Busy()) return;
  double sx, sy;
  int ox, oy;
  if (Mapping(view, &sx, &sy, &ox, &oy)) {
    image_.Blt(ox, oy, &doc->NaviPreview());
    DrawFrame(view, ox, oy, sx, sy);
  }
  image_.Display(window, 0, toolBarHeight_);
}

// The frame is the document window's client area seen in image units
// (client size / zoom) about the image point at the client's centre, turned
// by the view's rotation.
void CMangaNaviView::DrawFrame(CMangaView* view, int ox, int oy, double sx, double sy) {
  const double z = view->info->zoom;
  const double cw = view->ClientWidth(), ch = view->ClientHeight();
  double cx, cy;
  view->ClientToImage(cw * 0.5, ch * 0.5, cx, cy);
  const double visibleW = cw / z, visibleH = ch / z;
  const double theta = view->info->rot;

  if (theta == 0) {
    const int x0 = ox + TruncToInt32((cx - cw * 0.5 / z) * sx);
    const int y0 = oy + TruncToInt32((cy - ch * 0.5 / z) * sy);
    const int a = TruncToInt32(visibleW * sx), c = TruncToInt32(visibleH * sy);
    for (int k = 0; k < 3; ++k) {
      const int ew = std::max(a - 1 - 2 * k, 1), eh = std::max(c - 1 - 2 * k, 1);
      if (k < 2)
        DrawPanelFrame(&image_, x0 + k, y0 + k, ew, eh, kRed, 255);
      else
        DrawPanelFrame(&image_, x0 + k, y0 + k, ew, eh, kWhite, kInnerWhite);
    }
    return;
  }

  const double corners[4][2] = {{-visibleW / 2, -visibleH / 2},
                                {visibleW / 2, -visibleH / 2},
                                {visibleW / 2, visibleH / 2},
                                {-visibleW / 2, visibleH / 2}};
  const double c = std::cos(theta), s = std::sin(theta);
  double px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    const double x = corners[i][0], y = corners[i][1];
    px[i] = (x * c - y * s + cx) * sx + ox;
    py[i] = (x * s + y * c + cy) * sy + oy;
  }
  // White shadow one pixel down and right, then the red edges over it.
  for (int pass = 0; pass < 2; ++pass) {
    const double shift = pass == 0 ? 1 : 0;
    const TBpp32 colour = pass == 0 ? kWhite : kRed;
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      DrawLineAA2<CImageViewWin32>(&image_, px[i] + shift, py[i] + shift, px[j] + shift, py[j] + shift, colour, 255);
    }
  }
}

void CMangaNaviView::OnMouseDown(platform::ImageDisplay* window, platform::ImageDisplay* canvasWindow,
                                 CMangaEvent* hub, int x, int y, TButtonType button) {
  dragging_ = true;
  if (!hub || !hub->view) return;
  CMangaView* view = hub->view;
  double ix, iy;
  view->info->ClientToImage(view->viewImage->Width() / 2, view->viewImage->Height() / 2, ix, iy);
  rememberedX_ = TruncToInt32(ix);
  rememberedY_ = TruncToInt32(iy);
  zoomPointerY_ = y;
  OnMouseMove(window, canvasWindow, hub, x, y, button);
}

void CMangaNaviView::OnMouseMove(platform::ImageDisplay* window, platform::ImageDisplay* canvasWindow,
                                 CMangaEvent* hub, int x, int y, TButtonType button) {
  pointerX_ = x;
  pointerY_ = y;
  if (!hub || !hub->view || !dragging_) return;
  CMangaView* view = hub->view;
  if (button == btnRight) {
    hub->OnNaviZoom(canvasWindow, rememberedX_, rememberedY_, zoomPointerY_ - y);
    // The bars' range grows and shrinks with the zoom: a position set within
    // the old range would be clamped, and the next scroll would jump.
    view->ResizeScrollBar();
    UpdateView(window, view);
    zoomPointerY_ = y;
  } else if (button == btnLeft) {
    // An empty preview maps nowhere: its scale would be 0.
    double sx, sy;
    if (!Scales(view, &sx, &sy)) return;
    const CImage32& preview = view->engine->NaviPreview();
    int ix = TruncToInt32((x + preview.Width() / 2 - image_.Width() / 2) / sx);
    int iy = TruncToInt32((y - toolBarHeight_ + preview.Height() / 2 - image_.Height() / 2) / sy);
    // The pointer may go on past the panel's edges (the drag holds the
    // mouse): the view follows it as far as the document window's scroll
    // bars reach and stops there, so the frame never leaves the picture
    // further than the bars can bring it back.
    const ScrollCentreRange reach = ScrollCentreRangeOf(*view->info);
    ix = std::clamp(ix, TruncToInt32(std::ceil(reach.minX)), TruncToInt32(std::floor(reach.maxX)));
    iy = std::clamp(iy, TruncToInt32(std::ceil(reach.minY)), TruncToInt32(std::floor(reach.maxY)));
    hub->OnNaviMouseMove(canvasWindow, ix, iy);
    view->CorrectScrollBar();
    UpdateView(window, view);
  }
}

void CMangaNaviView::OnMouseUp(platform::ImageDisplay*, platform::ImageDisplay* canvasWindow, CMangaEvent* hub, int,
                               int, TButtonType) {
  dragging_ = false;
  if (hub && hub->view) hub->OnNaviMouseUp(canvasWindow);
}

}  // namespace neet
