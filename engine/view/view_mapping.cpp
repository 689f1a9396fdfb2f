/*
 * Converts points between client and image space for views that may be turned or mirrored, and
 * derives scroll offsets and covering rectangles from them. The two point functions undo each
 * other step by step, so a change to one needs the matching change in the other. Sizes come from
 * info.view, which must be set.
 */
#include "engine/view/view_mapping.h"

#include <algorithm>
#include <cmath>

#include "engine/base/arith.h"

namespace neet {

void FullClientToImage(const CMangaViewInfo& info, double cx, double cy, double& ix, double& iy) {
  if (!info.UseRM()) {
    info.ClientToImage(cx, cy, ix, iy);
    return;
  }
  const CMangaViewOwner& view = *info.view;
  const double u = (cx - view.ViewImageWidth() * 0.5) * info.mirrorX;
  const double v = (cy - view.ViewImageHeight() * 0.5) * info.mirrorY;
  const double c = std::cos(info.rot), s = std::sin(info.rot);
  ix = (u * c - v * s - info.viewX) / info.zoom + view.DocWidth() * 0.5;
  iy = (u * s + v * c - info.viewY) / info.zoom + view.DocHeight() * 0.5;
}

void FullImageToClient(const CMangaViewInfo& info, double ix, double iy, double& cx, double& cy) {
  if (!info.UseRM()) {
    info.ImageToClient(ix, iy, cx, cy);
    return;
  }
  const CMangaViewOwner& view = *info.view;
  const double a = (ix - view.DocWidth() * 0.5) * info.zoom + info.viewX;
  const double b = (iy - view.DocHeight() * 0.5) * info.zoom + info.viewY;
  const double c = std::cos(info.rot), s = std::sin(info.rot);
  cx = view.ViewImageWidth() * 0.5 + (a * c + b * s) * info.mirrorX;
  cy = view.ViewImageHeight() * 0.5 + (-a * s + b * c) * info.mirrorY;
}

void GetViewCenter(const CMangaViewInfo& info, double& ix, double& iy) {
  FullClientToImage(info, info.view->ClientWidth() * 0.5, info.view->ClientHeight() * 0.5, ix, iy);
}

void SetViewCenter(CMangaViewInfo& info, double ix, double iy) {
  info.SetView((info.view->DocWidth() * 0.5 - ix) * info.zoom,
               (info.view->DocHeight() * 0.5 - iy) * info.zoom);
}

void SetViewCenter(CMangaViewInfo& info) { info.SetView(0, 0); }

void SetViewAt(CMangaViewInfo& info, double ix, double iy, double cx, double cy) {
  const CMangaViewOwner& view = *info.view;
  const int w = view.ClientWidth(), h = view.ClientHeight();
  // Zeroed first because the AddView calls build on the current offset: one brings the image point
  // to the client centre, the next carries it to (cx, cy).
  info.SetView(0, 0);
  info.AddView((view.DocWidth() * 0.5 - ix) * info.zoom, (view.DocHeight() * 0.5 - iy) * info.zoom);
  // Mirroring reflects the client x first: with a width of 800, cx = 100 becomes 700, so dx is 300
  // instead of -300.
  const double dx = (info.UseMirror() ? w - cx : cx) - w * 0.5;
  const double dy = cy - h * 0.5;
  const double c = std::cos(info.rot), s = std::sin(info.rot);
  info.AddView(dx * c - dy * s, dy * c + dx * s);
}

NRECT ShownClient(const CMangaViewInfo& info) {
  const CMangaViewOwner& view = *info.view;
  double ix, iy;
  info.ClientToImage(0, 0, ix, iy);
  const double perPixel = 1 / info.zoom;
  NRECT r(TruncToInt32(ix), TruncToInt32(iy), TruncToInt32(view.ViewImageWidth() * perPixel),
          TruncToInt32(view.ViewImageHeight() * perPixel));
  // The box grows about the rectangle's centre. A rectangle of 800 × 600 at (0, 0) turned by 90
  // degrees becomes about 600 × 800 at (100, -100); the cut below then leaves y = 0 and a height
  // of 700.
  if (info.rot != 0) {
    double bw, bh;
    MinRotRect(r, info.rot, bw, bh);
    r = NRECT(TruncToInt32(r.x + r.w * 0.5 - bw * 0.5), TruncToInt32(r.y + r.h * 0.5 - bh * 0.5),
              TruncToInt32(bw), TruncToInt32(bh));
  }
  if (r.x < 0) {
    r.w += r.x;
    r.x = 0;
  }
  if (r.y < 0) {
    r.h += r.y;
    r.y = 0;
  }
  r.w = std::min(r.w, view.DocWidth());
  r.h = std::min(r.h, view.DocHeight());
  return r;
}

NRECT ImageToViewRange(const CMangaViewInfo& info, int x, int y, int w, int h, bool rotated,
                       double scale) {
  double px, py;
  FullImageToClient(info, x + w * 0.5, y + h * 0.5, px, py);
  if (rotated) {
    // The longer side times √2 is at least the diagonal, so the square covers the rectangle at
    // every angle. For 100 × 40 at scale 1 the side is int(141.4 + 2) = 143.
    const int s = TruncToInt32(std::max(w, h) * scale * 1.4142135623730951 + 2.0);
    return NRECT(TruncToInt32(px - s / 2), TruncToInt32(py - s / 2), s, s);
  }
  const double sw = w * scale, sh = h * scale;
  // With sw = 10.6 the left edge is px - 5 - 1 and the width 12, so the range px - 6 to px + 6
  // holds px ± 5.3.
  return NRECT(TruncToInt32(px - TruncToInt32(sw * 0.5) - 1.0),
               TruncToInt32(py - TruncToInt32(sh * 0.5) - 1.0), TruncToInt32(std::trunc(sw) + 2.0),
               TruncToInt32(std::trunc(sh) + 2.0));
}

}  // namespace neet
