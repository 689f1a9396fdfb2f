#include "engine/input/anchor_info.h"

#include <algorithm>
#include <cmath>

#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/draw/nearest.h"
#include "engine/draw/polygon_fill.h"
#include "engine/draw/shape.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/virtual_keys.h"

namespace neet {
namespace {

using Points = std::vector<CVector2<double>>;

// The even-odd rule of the polygon fills, at the pixel holding the point:
// right for concave and self-crossing outlines too.
bool InsideOutline(const Points& outline, double x, double y) {
  return outline.size() >= 3 &&
         CPolygonMisc::InsidePolygon(outline, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool InsideRect(const NRECT& r, double x, double y) {
  return r.Inside(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// The nearest handle over all candidates, strictly below the hit radius
// and strictly nearer than any earlier one (so an earlier hit keeps a tie).
// The view maps image to client pixels by a turn, a mirror, a shift and the
// zoom, so client distances are image distances times the zoom: the pointer
// is taken into the image once instead of every handle into the client.
struct NearestHandle {
  NearestHandle(const CMangaEvent& hub, int x, int y) : zoom(hub.view->info->zoom) {
    hub.view->ClientToImage(x, y, ix, iy);
    const double r = hub.hitRadius / zoom;
    limit = r * r;
  }
  bool Offer(const CVector2<double>& p) {
    const double dx = p.x - ix, dy = p.y - iy;
    const double d = dx * dx + dy * dy;
    if (d >= limit || d >= best) return false;
    best = d;
    hit = true;
    return true;
  }

  double zoom;
  double ix = 0, iy = 0;
  double limit = 0;
  double best = 99999999.0;
  bool hit = false;
};

// A hit on handle j: the kind flag of the nearest hit so far.
void StoreHit(CAnchorInfo* info, int layer, int object, int handle, bool vertex) {
  SetAnchorInfo(info, layer, object, handle);
  info->onVertex = vertex;
  info->onObject = !vertex;
}

// The active object's outline under the pointer: on edge, the edge and the
// insertion point on it.
void FindEdge(CMangaEvent* hub, const Points& points, bool closed, int x, int y, CAnchorInfo* info) {
  const CMangaView& view = *hub->view;
  Points client(points.size());
  for (size_t i = 0; i < points.size(); ++i) view.ImageToClient(points[i].x, points[i].y, client[i].x, client[i].y);
  int edge = -1;
  double fx = 0, fy = 0;
  const double d = NearestPos(client, closed, x, y, &edge, &fx, &fy);
  if (edge < 0 || d >= hub->hitRadius) return;
  info->onEdge = true;
  info->edge = edge;
  view.ClientToImage(fx, fy, info->insertPoint.x, info->insertPoint.y);
}

// Whether the object contains the image point, for the second pass.
bool Contains(const CMangaVector& v, double x, double y) {
  const TMangaVectorProp& p = v.prop;
  if (p.TypeFillRect() || p.type == vectorType3D) return InsideRect(v.rect, x, y);
  if (p.type == vectorTypeImage || p.type == vectorTypeText) return InsideRect(v.RectVertexRect(), x, y);
  if (p.type == vectorTypePolygon || p.type == vectorTypeFrame) return InsideOutline(v.points, x, y);
  return false;
}

// The transform handle under the pointer. Seen from afar the handles of a
// small floating part lie within one hit radius of each other: the nearest
// wins, so a corner pointed at is the corner dragged; at an equal distance
// the later handle does.
struct NearestTransformHandle {
  NearestTransformHandle(CMangaEvent* hub, int x, int y) : hub(hub), x(x), y(y), best(hub->hitRadius) {}
  void Offer(int handle, const CVector2<double>& p) {
    double d = 0;
    if (!NearToAnchor(hub, x, y, p.x, p.y, &d) || d > best) return;
    best = d;
    index = handle;
  }

  CMangaEvent* hub;
  int x, y;
  double best;
  int index = -1;
};

}  // namespace

void CAnchorInfo::EndOperation() {
  onVertex = onEdge = onObject = false;
  movingVertex = transformingPath = movingObject = materialDrag = false;
  modified = false;
  edge = -1;
  insertPoint = {0, 0};
}

void SetAnchorInfo(CAnchorInfo* info, int layer, int object, int handle) {
  info->layer = layer;
  info->object = object;
  info->handle = handle;
}

bool NearToAnchor(CMangaEvent* hub, double x, double y, double imageX, double imageY, double* distance) {
  double cx = 0, cy = 0;
  hub->view->ImageToClient(imageX, imageY, cx, cy);
  const double d = std::hypot(cx - x, cy - y);
  if (distance) *distance = d;
  return d < hub->hitRadius;
}

bool OnAnchor(CMangaEvent* hub, int x, int y, CAnchorInfo* info) {
  info->onObject = info->onVertex = info->onEdge = false;
  info->layer = info->object = -1;
  CMangaEngine* doc = hub->view ? hub->view->engine : nullptr;
  CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  if (!layer || !layer->TypeVector()) return false;
  const auto& objects = layer->Vectors();
  const int n = objects.count();
  const int active = n > 0 ? objects.current() : -1;
  const int l = doc->ActiveIndex();

  // First pass: handles of the selected, visible objects, top down.
  NearestHandle near(*hub, x, y);
  int selectedCount = 0;
  for (int i = n - 1; i >= 0; --i) {
    const CMangaVector* v = objects.at(i);
    if (!v) return false;
    if (!objects.selected(i)) continue;
    ++selectedCount;
    if (!v->prop.visible) continue;
    const TMangaVectorProp& p = v->prop;
    const bool isActive = i == active;
    if (p.TypeRect()) {
      const bool vertex = p.type != vectorTypeImage && p.type != vectorTypeText;
      for (int j = 0; j < CMangaVector::RectVertexMax(); ++j)
        if (near.Offer(v->RectVertex(j))) StoreHit(info, l, active, j, vertex);
    } else if (p.TypePolygon()) {
      const Points& pts = v->points;
      const int m = static_cast<int>(pts.size());
      for (int j = 0; j < m; ++j)
        if (near.Offer(pts[j])) StoreHit(info, l, active, j, true);
      if (p.type == vectorTypeFrame)
        for (int j = 0; j < m; ++j)
          if (near.Offer((pts[j] + pts[(j + 1) % m]) * 0.5)) StoreHit(info, l, active, m + j, true);
      if (isActive) FindEdge(hub, pts, p.type != vectorTypeLine, x, y, info);
    } else if (p.TypeStroke()) {
      Points pts;
      pts.reserve(v->strokePoints.size());
      for (size_t j = 0; j < v->strokePoints.size(); ++j) {
        pts.emplace_back(v->strokePoints[j].x, v->strokePoints[j].y);
        if (near.Offer(pts.back())) StoreHit(info, l, active, static_cast<int>(j), true);
      }
      if (isActive) FindEdge(hub, pts, false, x, y, info);
    }
  }

  // Second pass: the topmost visible object holding the pointer decides.
  if (!near.hit) {
    for (int i = n - 1; i >= 0; --i) {
      const CMangaVector* v = objects[i];
      if (!v->prop.visible || !Contains(*v, near.ix, near.iy)) continue;
      if (!objects.selected(i)) break;
      info->onObject = true;
      SetAnchorInfo(info, l, active, info->handle);
      return true;
    }
    return false;
  }
  info->onEdge = false;
  if (selectedCount > 1) {
    info->onVertex = false;
    info->onObject = true;
  }
  return true;
}

int OnAnchorMaterial(CMangaEvent* hub, int x, int y) {
  CMangaEngine* doc = hub->view ? hub->view->engine : nullptr;
  const CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  if (!layer) return -1;
  const auto& materials = layer->Materials().Materials();
  const CMangaLayerOverlayData* m = materials.at(materials.current());
  if (!m) return -1;
  const auto near = [&](const CVector2<double>& p) { return NearToAnchor(hub, x, y, p.x, p.y, nullptr); };
  if (m->kind != CMangaLayerOverlayData::kindFramePoly) {
    const Points handles = m->GetCoordinate8();
    for (size_t i = 0; i < handles.size(); ++i)
      if (near(handles[i])) return static_cast<int>(i);
    return -1;
  }
  const Points& pts = m->points;
  const int n = static_cast<int>(pts.size());
  for (int i = 0; i < n; ++i)
    if (near(pts[i])) return i;
  for (int i = 0; i < n; ++i)
    if (near((pts[i] + pts[(i + 1) % n]) * 0.5)) return n + i;
  return -1;
}

int OnTransform(CMangaEvent* hub, int x, int y, CTransformInfo* info) {
  info->scaling = info->moving = info->rotating = false;
  CMangaView* view = hub->view;
  if (!view || !view->engine || !view->floating->TransformMode()) {
    info->index = -1;
    return info->result = CTransformInfo::resultNone;
  }
  CMangaViewFloating& f = *view->floating;
  const bool ctrl = IsKeydown(platform::VK_CONTROL);
  double ix = 0, iy = 0;
  view->ClientToImage(x, y, ix, iy);
  int result = CTransformInfo::resultNone;

  if (!f.TransformFree()) {
    const NRECT r = f.FloatingRect();
    const double cx = r.x + r.w * 0.5 + f.TransformOfsX();
    const double cy = r.y + r.h * 0.5 + f.TransformOfsY();
    CShape shape;
    shape.Rect8(cx, cy, r.w * f.TransformZoomX(), r.h * f.TransformZoomY(), f.TransformRot());
    NearestTransformHandle handle(hub, x, y);
    for (int i = 0; i < static_cast<int>(shape.points.size()); ++i) handle.Offer(i, shape.points[i]);
    info->index = handle.index;
    if (info->index >= 0) {
      info->pressX = x;
      info->pressY = y;
      result = CTransformInfo::resultHandle;
    } else {
      // The pointer in the transform's own frame: turned back about the
      // centre and divided by the half extents. An extent below one pixel
      // (a handle dragged onto the centre) counts as one.
      const double dx = ix - cx, dy = iy - cy;
      const double c = std::cos(-f.TransformRot()), s = std::sin(-f.TransformRot());
      const double ux = dx * c - dy * s, uy = dx * s + dy * c;
      const double hx = std::max(std::abs(r.w * f.TransformZoomX()), 1.0) * 0.5;
      const double hy = std::max(std::abs(r.h * f.TransformZoomY()), 1.0) * 0.5;
      result = std::abs(ux / hx) <= 1.0 && std::abs(uy / hy) <= 1.0 ? CTransformInfo::resultInside
                                                                      : CTransformInfo::resultOutside;
    }
  }
  if (f.TransformFree() || ctrl) {
    // With Ctrl on a rectangle transform the corner test can only add a hit.
    const int rectangleHandle = info->index;
    Points corners(f.corners, f.corners + 4);
    NearestTransformHandle handle(hub, x, y);
    for (int i = 0; i < 4; ++i) handle.Offer(i, corners[i]);
    for (int i = 0; i < 4; ++i) handle.Offer(4 + i, (corners[i] + corners[(i + 1) % 4]) * 0.5);
    info->index = handle.index;
    if (info->index >= 0) result = CTransformInfo::resultHandle;
    else if (!f.TransformFree()) info->index = rectangleHandle;
    else
      result = InsideOutline(corners, ix, iy) ? CTransformInfo::resultInside : CTransformInfo::resultOutside;
  }
  return info->result = result;
}

}  // namespace neet
