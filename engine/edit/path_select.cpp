/*
 * Picks objects of the active vector layer from a drag or click given in client pixels. It tries
 * three ways in turn: anchors inside the box, then the object under the box's corner, then the
 * nearest anchor. Anchors are converted to client pixels for the box test, while the corner is
 * converted to image coordinates for the hit test. The object list and its flag list each have a
 * current index, and the two are set together.
 */
#include "engine/edit/path_select.h"

#include <cmath>
#include <vector>

#include "engine/base/arith.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/edit_hub.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

// Convex test of a point against an outline: the edge cross products never
// change sign (zero never fails). An outline without area (its points all
// on one spot or one line) has a zero product at every point on that line
// however far off: it holds no point, or a click anywhere there would pick
// it over the object under the pointer.
bool InsideConvex(const std::vector<CVector2<double>>& p, double ix, double iy) {
  const size_t n = p.size();
  if (n < 3) return false;
  double previous = 0;
  for (size_t j = 0; j < n; ++j) {
    const CVector2<double>& a = p[j];
    const CVector2<double>& b = p[(j + 1) % n];
    // For the square (0,0), (10,0), (10,10), (0,10), the point (5,5) gives 50 at every edge and is
    // inside. The point (15,5) gives 50, then -50, and is rejected.
    const double cross = (b.x - a.x) * (iy - b.y) - (b.y - a.y) * (ix - b.x);
    if (cross * previous < 0) return false;
    if (cross != 0) previous = cross;
  }
  return previous != 0;
}

bool HitByPoint(const CMangaVector& object, double ix, double iy) {
  const int px = TruncToInt32(ix), py = TruncToInt32(iy);
  const TVectorType type = object.prop.type;
  // Rectangle tests use whole pixels; the polygon test below keeps the fractional position. Types
  // that match no case are never hit here and can be picked only by an anchor.
  if (object.prop.TypeFillRect() || type == vectorType3D) return object.rect.Inside(px, py);
  if (type == vectorTypeImage || type == vectorTypeText) return object.RectVertexRect().Inside(px, py);
  if (type == vectorTypePolygon || type == vectorTypeFrame) return InsideConvex(object.points, ix, iy);
  return false;
}

}  // namespace

void EventPathRect(EditHub* hub, int x, int y, int w, int h, int mode) {
  if (!hub || EventLocked()) return;
  // x must move before w is negated: x = 100, w = -30 becomes x = 70, w = 30.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  CMangaEngine* document = hub->Document();
  CMangaView* view = hub->View();
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  if (!layer || layer->Type() != layerTypeVector || !view || !view->info) return;
  CMangaLayer::VectorList& objects = layer->Vectors();
  const int n = objects.count();
  if (n == 0) return;
  if (mode == pathRectNew) {
    bool anyVisible = false;
    for (int i = 0; i < n && !anyVisible; ++i) anyVisible = objects[i]->prop.visible;
    if (!anyVisible) return;
    objects.clear_selection();
  }
  const NRECT box(x, y, w, h);
  const double cx = x + w / 2, cy = y + h / 2;
  double best = 999999.0;
  int nearest = 0;
  for (int i = n - 1; i >= 0; --i) {
    for (const CVector2<double>& anchor : objects[i]->Anchor2()) {
      double px = 0, py = 0;
      view->info->ImageToClient(anchor.x, anchor.y, px, py);
      const double d = std::hypot(px - cx, py - cy);
      // Strictly less, so at equal distance the object with the higher index, met first, is kept.
      if (d < best) {
        best = d;
        nearest = i;
      }
      if (!box.Inside(TruncToInt32(px), TruncToInt32(py))) continue;
      objects.set_selected(i, mode == pathRectToggle ? !objects.selected(i) : true);
      if (objects.selected(i)) {
        objects.objects.set_current(i);
        objects.flags.set_current(i);
      }
      objects.select_adjust();
      // One anchor inside is enough. Without this break, an object with two anchors in the box
      // would be toggled twice and end as it began.
      break;
    }
  }
  auto anySelected = [&] {
    for (int i = 0; i < n; ++i)
      if (objects.selected(i)) return true;
    return false;
  };
  // In add mode the selection may date from before this drag, so it does not show that the box
  // found anything, and the search goes on.
  if (anySelected() && mode != pathRectAdd) return;
  double ix = 0, iy = 0;
  // After the swap above, (x, y) is the box's upper-left corner, which for a click is the click
  // itself.
  view->info->ClientToImage(x, y, ix, iy);
  for (int i = n - 1; i >= 0; --i) {
    if (!HitByPoint(*objects[i], ix, iy)) continue;
    objects.set_selected(i, true);
    objects.objects.set_current(i);
    objects.flags.set_current(i);
    objects.select_adjust();
    break;
  }
  // The last resort has no distance limit. nearest starts at 0, a valid index since the list is
  // not empty.
  if (!anySelected() && objects.objects.valid(nearest)) {
    objects.clear_selection();
    objects.set_selected(nearest, true);
    objects.objects.set_current(nearest);
    objects.flags.set_current(nearest);
    objects.select_adjust();
  }
}

}  // namespace neet
