#pragma once
// The full mapping of a canvas view between client and image space, and the
// rectangles and scroll positions derived from it. These are the view's own
// mapping operations, written over its state object: every caller converts
// pointer positions and rectangles through them.
//
// Without rotation or mirror the unrotated mapping of CMangaViewInfo holds
// (over the client size). Otherwise, with Wv × Hv the view image's size,
// docW × docH the document's, z the zoom and θ the rotation:
//   client to image: u = (cx − Wv/2)·mirrorX, v = (cy − Hv/2)·mirrorY;
//     ix = (u cos θ − v sin θ − viewX) / z + docW/2,
//     iy = (u sin θ + v cos θ − viewY) / z + docH/2;
//   image to client: a = (ix − docW/2)·z + viewX, b = (iy − docH/2)·z + viewY;
//     cx = Wv/2 + (a cos θ + b sin θ)·mirrorX,
//     cy = Hv/2 + (−a sin θ + b cos θ)·mirrorY.
// The two are exact inverses, and the client centre maps to
// (docW/2 − viewX/z, docH/2 − viewY/z) whatever the rotation and mirror, so
// rotating or mirroring keeps the centre without touching the scroll offset.
#include "engine/image/rect.h"
#include "engine/view/manga_view_info.h"

namespace neet {

void FullClientToImage(const CMangaViewInfo& info, double cx, double cy, double& ix, double& iy);
void FullImageToClient(const CMangaViewInfo& info, double ix, double iy, double& cx, double& cy);

// The image point at the client centre.
void GetViewCenter(const CMangaViewInfo& info, double& ix, double& iy);
// Scrolls so that the image point lies at the client centre.
void SetViewCenter(CMangaViewInfo& info, double ix, double iy);
// Centres the document.
void SetViewCenter(CMangaViewInfo& info);
// Scrolls so that image point (ix, iy) lies under client point (cx, cy).
void SetViewAt(CMangaViewInfo& info, double ix, double iy, double cx, double cy);

// The whole-pixel image rectangle the client area shows: the unrotated
// client rectangle in image pixels, under a rotation the box bounding it
// turned about its centre; a negative origin is cut off (reducing the size)
// and the width and height are limited to the document's width and height.
NRECT ShownClient(const CMangaViewInfo& info);

// A client rectangle covering the image rectangle (x, y, w, h) drawn at
// `scale` (at least the zoom): rotated, the square of side
// int(max(w, h)·scale·√2 + 2) about the rectangle's centre; otherwise the
// scaled rectangle with one pixel to spare on every side.
NRECT ImageToViewRange(const CMangaViewInfo& info, int x, int y, int w, int h, bool rotated,
                       double scale);

// Image point to the pixel of a picture that holds the image rectangle
// `rect` rendered at `scale`.
inline void ImageToView(double ix, double iy, double scale, const NRECT& rect, double& vx,
                        double& vy) {
  vx = ix * scale - rect.x * scale;
  vy = iy * scale - rect.y * scale;
}

}  // namespace neet
