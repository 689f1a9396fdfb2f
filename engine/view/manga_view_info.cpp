/*
 * Holds the arithmetic behind one view's zoom, scroll offset and rotation, and converts points
 * between document pixels, the client area and a rendered canvas. The zoom methods fetch the
 * ladder from the owner on each call, so a changed ladder takes effect at the next step. The point
 * conversions ignore rotation and mirror; of the methods here only AddViewOnWindow turns a vector
 * through them. The conversions read the sizes from the owner too, so a resize needs no call into
 * this state.
 */
#include "engine/view/manga_view_info.h"

#include <cmath>
#include <numbers>

namespace neet {

namespace {

// Index of the ladder entry the zoom steps start from: an exact match, else
// the last entry below the zoom (0 when none is). exact tells which.
int LadderPosition(const std::vector<double>& ladder, double zoom, bool& exact) {
  int k = 0;
  exact = false;
  for (size_t i = 0; i < ladder.size(); ++i) {
    if (ladder[i] == zoom) {
      exact = true;
      return static_cast<int>(i);
    }
    // No break is needed: the ladder ascends, so the last assignment wins. With entries 0.5, 1, 2
    // a zoom of 1.5 gives index 1, not exact.
    if (zoom > ladder[i]) k = static_cast<int>(i);
  }
  return k;
}

}  // namespace

// Assigns the fields directly, without the clamp of SetZoom or the wrap of SetRot. The owner
// stays, so later zoom steps use this view's own ladder.
void CMangaViewInfo::Copy(const CMangaViewInfo& other) {
  zoom = other.zoom;
  viewX = other.viewX;
  viewY = other.viewY;
  rot = other.rot;
  mirrorX = other.mirrorX;
  mirrorY = other.mirrorY;
}

void CMangaViewInfo::SetZoom(double z) {
  const std::vector<double>& ladder = view->ZoomLadder();
  if (ladder.empty()) {
    // Nothing to clamp to: keep the zoom usable as a divisor.
    if (std::isfinite(z) && z > 0) zoom = z;
    return;
  }
  // The negated test also catches a NaN, for which every ordered comparison is false; written as z
  // < front it would let the NaN through into zoom.
  if (!(z >= ladder.front())) {
    z = ladder.front();
  } else if (z > ladder.back()) {
    z = ladder.back();
  }
  zoom = z;
}

void CMangaViewInfo::ZoomIn() {
  const std::vector<double>& ladder = view->ZoomLadder();
  if (ladder.empty()) return;
  bool exact;
  const size_t k = static_cast<size_t>(LadderPosition(ladder, zoom, exact)) + 1;
  zoom = ladder[k < ladder.size() ? k : ladder.size() - 1];
}

void CMangaViewInfo::ZoomOut() {
  const std::vector<double>& ladder = view->ZoomLadder();
  if (ladder.empty()) return;
  bool exact;
  int k = LadderPosition(ladder, zoom, exact);
  // Only an exact match has to step back. With 0.5, 1, 2 a zoom of 1.5 already stands at the lower
  // entry 1, while 1 itself must go on to 0.5.
  if (exact) --k;
  zoom = k < 0 ? ladder.front() : ladder[static_cast<size_t>(k)];
}

double CMangaViewInfo::ZoomNearest(double z, int& index, bool& exact) const {
  const std::vector<double>& ladder = view->ZoomLadder();
  index = 0;
  exact = false;
  if (ladder.empty()) return 1.0;
  for (size_t i = 0; i < ladder.size() && ladder[i] <= z; ++i) index = static_cast<int>(i);
  const double entry = ladder[static_cast<size_t>(index)];
  exact = entry == z;
  return entry;
}

double CMangaViewInfo::ZoomConstant(int i) const {
  const std::vector<double>& ladder = view->ZoomLadder();
  if (ladder.empty()) return 1.0;
  if (i < 0) return ladder.front();
  if (static_cast<size_t>(i) >= ladder.size()) return ladder.back();
  return ladder[static_cast<size_t>(i)];
}

void CMangaViewInfo::AddViewOnWindow(double dx, double dy) {
  // The mirror is applied before the rotation. Unmirrored at a quarter turn, a window delta of
  // (10, 0) adds 10 to viewY and practically nothing to viewX.
  const double a = dx * mirrorX, b = dy * mirrorY;
  const double c = std::cos(rot), s = std::sin(rot);
  viewX += a * c - b * s;
  viewY += a * s + b * c;
}

void CMangaViewInfo::AlignView() {
  if (zoom >= 1) return;
  viewX = std::trunc(viewX);
  viewY = std::trunc(viewY);
}

void CMangaViewInfo::SetRot(double r) {
  constexpr double kTurn = 2 * std::numbers::pi;
  // The order matters: a tiny negative angle such as -1e-20 rounds to exactly 2π when the turn is
  // added, and the second test then brings it to 0.
  if (r < 0) r += kTurn;
  if (r >= kTurn) r -= kTurn;
  rot = r;
}

void CMangaViewInfo::ClientToImage(double cx, double cy, double& ix, double& iy) const {
  // Exact inverse of ImageToClient, so both must change together; zoom must not be 0. For a client
  // width of 800, a document width of 1000, zoom 0.5 and no scroll, cx = 0 gives -300: points off
  // the document are not clamped.
  ix = (cx - view->ClientWidth() * 0.5 - viewX) / zoom + view->DocWidth() * 0.5;
  iy = (cy - view->ClientHeight() * 0.5 - viewY) / zoom + view->DocHeight() * 0.5;
}

void CMangaViewInfo::ImageToClient(double ix, double iy, double& cx, double& cy) const {
  cx = (ix - view->DocWidth() * 0.5) * zoom + view->ClientWidth() * 0.5 + viewX;
  cy = (iy - view->DocHeight() * 0.5) * zoom + view->ClientHeight() * 0.5 + viewY;
}

void CMangaViewInfo::ImageToCanvas(double ix, double iy, double& px, double& py) const {
  ImageToCanvas(viewX, viewY, ix, iy, px, py);
}

void CMangaViewInfo::ImageToCanvas(double ox, double oy, double ix, double iy, double& px,
                                   double& py) const {
  // Only a negative offset shifts the point. At zoom 2, ix = 100 lands at 170 with ox = -30, but
  // at 200 with ox = 30.
  px = ix * zoom + (ox < 0 ? ox : 0);
  py = iy * zoom + (oy < 0 ? oy : 0);
}

}  // namespace neet
