// Vector path editing and the text tool with the pointer. Steps of
// CMangaEventMouse, called in the order of its handlers; a press step sets
// *done when it took the press.
//
// Each edit pushes its one undo step before the object changes: adding and
// removing a vertex at the press, a vertex drag or line deform at its first
// move (a click that only picks a vertex pushes none). The drag writes into
// the object through the anchor record's layer, object and handle indexes. Keys still run during a drag (undo,
// delete, a layer change), so every move and release looks the object up
// again and ends the drag when the indexes or the point count no longer fit.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/system_services.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/input/anchor_info.h"
#include "engine/input/current_layer_scope.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/select_only.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/pointer_delta.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"

namespace neet {

using platform::ImageDisplay;

namespace {

constexpr int kUpdateTextLayer = 0x103;   // a text layer picked by the text tool
constexpr int kUpdateTextObject = 0x980;  // a text object picked
constexpr int kUpdateVectorEdit = 0x13;   // a vertex or path edit ended
constexpr double kEdgeSlack = 0.5;        // image pixels off an edge that still lie on it

bool PolygonType(int type) { return type == vectorTypePolygon || type == vectorTypeFrame || type == vectorTypeLine; }

// The number of vertices of an object with editable vertices.
int VertexCount(const CMangaVector& object) {
  return object.prop.type == vectorTypeStroke ? static_cast<int>(object.strokePoints.size())
                                              : static_cast<int>(object.points.size());
}

// The anchor record's object, when the active layer is still the anchor's
// vector layer and the index still names an object there.
CMangaVector* AnchorObject(const CMangaEvent& hub, CMangaLayer** layerOut) {
  CMangaEngine* doc = hub.view ? hub.view->engine : nullptr;
  CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  const CAnchorInfo& a = hub.anchorInfo;
  if (!layer || !layer->TypeVector() || doc->ActiveIndex() != a.layer) return nullptr;
  auto& objects = layer->Vectors();
  if (a.object < 0 || a.object >= objects.count()) return nullptr;
  if (layerOut) *layerOut = layer;
  return objects.at(a.object);
}

// Whether p lies on edge i (from vertex i to the next, the last one closing
// to the first) of the object: the hover found its edge on the object then
// active, which after a change of layer is another layer's.
bool OnEdge(const CMangaVector& object, int i, const CVector2<double>& p) {
  std::vector<CVector2<double>> pts;
  if (object.prop.type == vectorTypeStroke)
    for (const auto& s : object.strokePoints) pts.emplace_back(s.x, s.y);
  else
    pts = object.points;
  const int n = static_cast<int>(pts.size());
  if (n < 2 || i < 0 || i >= n) return false;
  const CVector2<double> a = pts[i], b = pts[(i + 1) % n];
  const double ex = b.x - a.x, ey = b.y - a.y, length2 = ex * ex + ey * ey;
  double t = length2 > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return Distance(a.x + t * ex - p.x, a.y + t * ey - p.y) < kEdgeSlack;
}

// The active object of the active vector layer and its index.
CMangaVector* ActiveObject(const CMangaEvent& hub, int* index) {
  CMangaEngine* doc = hub.view ? hub.view->engine : nullptr;
  CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  *index = -1;
  if (!layer || !layer->TypeVector()) return nullptr;
  auto& objects = layer->Vectors();
  const int i = objects.current();
  if (i < 0 || i >= objects.count()) return nullptr;
  *index = i;
  return objects.at(i);
}


// The rectangle handle i dragged to (cx, cy) from the press rectangle
// (l, t, r, b), normalised to a positive size.
NRECT DragRectHandle(const double (&box)[4], int i, int cx, int cy) {
  const int l = static_cast<int>(box[0]), t = static_cast<int>(box[1]);
  const int r = static_cast<int>(box[2]), b = static_cast<int>(box[3]);
  NRECT n{l, t, r - l, b - t};
  switch (i) {
    case 0: n = NRECT{cx, cy, r - cx, b - cy}; break;
    case 1: n = NRECT{l, cy, r - l, b - cy}; break;
    case 2: n = NRECT{l, cy, cx - l, b - cy}; break;
    case 3: n = NRECT{l, t, cx - l, b - t}; break;
    case 4: n = NRECT{l, t, cx - l, cy - t}; break;
    case 5: n = NRECT{l, t, r - l, cy - t}; break;
    case 6: n = NRECT{cx, t, r - cx, cy - t}; break;
    case 7: n = NRECT{cx, t, r - cx, b - t}; break;
    default: break;
  }
  if (n.w < 0) {
    n.x += n.w;
    n.w = -n.w;
  }
  if (n.h < 0) {
    n.y += n.h;
    n.h = -n.h;
  }
  return n;
}

}  // namespace

// ---- Press ------------------------------------------------------------------------------

int CMangaEventMouse::PressVector(ImageDisplay* window, bool* done) {
  *done = false;
  const CMangaTool& tool = *m_hub->tool;
  CMangaView& view = *m_hub->view;
  CMangaEngine* doc = view.engine;
  CAnchorInfo& a = m_hub->anchorInfo;
  int r = 0;
  // Objects found under the pointer on a layer no longer active are not the
  // active layer's to move.
  if (tool.IsPath() && a.onObject && doc && a.layer == doc->ActiveIndex() && !IsKeydown(platform::VK_SPACE))
    a.movingObject = true;
  int textLayer = -1;
  if (tool.IsText() && doc && m_hub->CanEditTextLayer(&textLayer)) {
    a.movingObject = true;
    doc->SetActive(textLayer);
    r |= kUpdateTextLayer;
  }
  if (a.movingObject && doc && doc->ActiveLayer()) moveLayerId = doc->ActiveLayer()->ID();
  if (!tool.IsPath() || !doc) return r;
  const CMangaKeyState& keys = m_hub->KeyState();
  const bool turned = view.info->UseRM();
  const bool editable = m_hub->Editable();
  CMangaUndo* undo = m_hub->undo;

  if ((tool.IsPathAdd() || keys.OnSelectAdd()) && !turned && editable && a.onEdge) {
    int index = -1;
    CMangaVector* object = ActiveObject(*m_hub, &index);
    const int n = object ? VertexCount(*object) : 0;
    if (object && a.edge >= 0 && a.edge < n && OnEdge(*object, a.edge, a.insertPoint)) {
      if (undo) undo->PushUndoVector(object, doc->ActiveIndex(), index, "Anchor (Add)");
      const int at = a.edge + 1;
      const int type = object->prop.type;
      if (type == vectorTypeStroke) {
        auto& pts = object->strokePoints;
        CStrokePoint p;
        p.x = a.insertPoint.x;
        p.y = a.insertPoint.y;
        const size_t next = static_cast<size_t>(at) < pts.size() ? at : 0;
        p.pressure = (pts[a.edge].pressure + pts[next].pressure) / 2;
        pts.insert(pts.begin() + at, p);
      } else if (PolygonType(type)) {
        object->points.insert(object->points.begin() + at, a.insertPoint);
      }
      a.modified = true;
      // The document is edited now, not at the release: the press is the
      // whole edit (a document left unmarked closes without asking to save).
      CMangaAfter::VectorEdit(m_hub, doc->ActiveLayer(), object);
      r |= kUpdateVectorEdit;
    }
    a.onVertex = a.onEdge = false;
    view.UpdateView(window);
  }

  int active = -1;
  CMangaVector* object = ActiveObject(*m_hub, &active);
  // The hover found the vertex on the layer then active; after a layer
  // change since (a key, the layer-pick press) its indexes name another
  // layer's object.
  if (!editable || !a.onVertex || turned || !object || a.object != active || a.layer != doc->ActiveIndex())
    return r;
  const int type = object->prop.type;
  const int n = VertexCount(*object);
  if (tool.IsPathVertex() && m_hub->SelectKeydown()) {
    a.movingVertex = true;
    std::string name = "Anchor (Move)";
    if (object->prop.MovableVertexRect()) {
      const NRECT& rect = object->rect;
      a.handleRect[0] = rect.x;
      a.handleRect[1] = rect.y;
      a.handleRect[2] = rect.x + rect.w;
      a.handleRect[3] = rect.y + rect.h;
      name = "Anchor (Rect)";
    } else if (PolygonType(type) && n > 0 && a.handle >= 0 && a.handle < 2 * n) {
      const auto& p0 = object->points[a.handle % n];
      a.polygonHandle[0] = static_cast<int32_t>(p0.x);
      a.polygonHandle[1] = static_cast<int32_t>(p0.y);
      if (a.handle >= n) {
        const auto& p1 = object->points[(a.handle + 1) % n];
        a.polygonHandle[2] = static_cast<int32_t>(p1.x);
        a.polygonHandle[3] = static_cast<int32_t>(p1.y);
      }
    }
    view.UpdateView(window);
    pendingUndo = name;
    a.modified = true;
  }
  if ((tool.IsPathDelete() || keys.OnSelectSub()) && object->prop.TypeVertex() && a.handle >= 0 && a.handle < n) {
    const bool above = type == vectorTypeLine ? n > 2 : type == vectorTypeStroke ? n >= 3 : n > 3;
    if (above) {
      if (undo) undo->PushUndoVector(object, a.layer, a.object, "Remove Vertex");
      if (type == vectorTypeStroke)
        object->strokePoints.erase(object->strokePoints.begin() + a.handle);
      else
        object->points.erase(object->points.begin() + a.handle);
      CMangaAfter::VectorEdit(m_hub, doc->ActiveLayer(), object);
      view.UpdateView(window);
      a.modified = true;
      r |= kUpdateVectorEdit;
      // The handle index now names the next vertex: a drag started by this
      // press would move or bend that one.
      a.movingVertex = false;
      pendingUndo.clear();
      return r;
    }
  }
  if (tool.IsPathPick() && (type == vectorTypeStroke || type == vectorTypeLine)) {
    pendingUndo = type == vectorTypeStroke ? "Transform (Stroke)" : "Transform (Line)";
    a.transformingPath = true;
    a.savedPoints.clear();
    if (type == vectorTypeStroke)
      for (const auto& p : object->strokePoints) a.savedPoints.emplace_back(p.x, p.y);
    else
      a.savedPoints = object->points;
    a.modified = true;
  }
  return r;
}

int CMangaEventMouse::PressTextObject(ImageDisplay*, bool* done) {
  *done = false;
  int index = -1;
  if (!m_hub->tool->IsText() || !m_hub->CanEditTextVector(&index, true)) return 0;
  CMangaLayer* layer = m_hub->view->engine ? m_hub->view->engine->ActiveLayer() : nullptr;
  if (!layer || index < 0 || index >= layer->Vectors().count()) return 0;
  SelectOnly(layer->Vectors(), index);
  m_hub->anchorInfo.movingObject = true;
  moveLayerId = layer->ID();
  return kUpdateTextObject;
}

// ---- Move -------------------------------------------------------------------------------

void CMangaEventMouse::PushPendingVectorUndo(const CMangaVector& object) {
  if (pendingUndo.empty()) return;
  const CAnchorInfo& a = m_hub->anchorInfo;
  if (m_hub->undo) m_hub->undo->PushUndoVector(&object, a.layer, a.object, pendingUndo);
  pendingUndo.clear();
}

int CMangaEventMouse::MoveVector(ImageDisplay* window, double, double) {
  CAnchorInfo& a = m_hub->anchorInfo;
  if (!a.Operating()) return 0;
  CMangaView& view = *m_hub->view;
  const bool turned = view.info->UseRM();
  const bool editable = m_hub->Editable();
  if (a.movingObject) {
    // The objects stay on their own layer when a key makes another one
    // active under the drag.
    CMangaLayer* layer = MoveDragLayer();
    CurrentLayerScope scope(view.engine, layer);
    if (layer && pressed && !turned && m_hub->Editable()) {
      double ix, iy;
      ClientDeltaToImage(*view.info, lastX - prevMoveX, lastY - prevMoveY, ix, iy);
      layer->AddMoving(ix, iy);
      view.UpdateViewDirty(window);
      m_hub->SetCaptionOffset();
    }
    return 0;
  }
  CMangaVector* object = AnchorObject(*m_hub, nullptr);
  const int n = object ? VertexCount(*object) : 0;
  if (a.movingVertex && (!object || a.handle < 0 || (!object->prop.MovableVertexRect() && a.handle >= 2 * n))) {
    a.EndOperation();
    return 0;
  }
  if (a.transformingPath && (!object || static_cast<int>(a.savedPoints.size()) != n || a.handle < 0 || a.handle >= n)) {
    a.EndOperation();
    return 0;
  }
  const CMangaAlign* align = view.engine->Align();
  const bool snapShape = align && align->Shape() != 0;
  // The step is pushed at the first move that changes the object: a drag
  // that leaves it as it was (a line whose points all coincide, a pointer
  // back on the press point) records nothing.
  if (a.movingVertex && editable && m_hub->SelectKeydown() && !turned) {
    const int type = object->prop.type;
    const int i = a.handle;
    int dx = static_cast<int>(snapImageX - snapPressImageX), dy = static_cast<int>(snapImageY - snapPressImageY);
    if (IsKeydown(platform::VK_SHIFT)) {
      if (std::abs(dx) > std::abs(dy))
        dy = 0;
      else
        dx = 0;
    }
    if (object->prop.MovableVertexRect()) {
      const NRECT moved =
          DragRectHandle(a.handleRect, i, static_cast<int>(snapImageX), static_cast<int>(snapImageY));
      const NRECT& now = object->rect;
      if (moved.x != now.x || moved.y != now.y || moved.w != now.w || moved.h != now.h) {
        PushPendingVectorUndo(*object);
        object->rect = moved;
      }
    } else if (PolygonType(type)) {
      std::vector<CVector2<double>> moved = object->points;
      if (i < n) {
        moved[i] = IsKeydown(platform::VK_SHIFT) ? CVector2<double>(a.polygonHandle[0] + dx, a.polygonHandle[1] + dy)
                                                 : CVector2<double>(snapImageX, snapImageY);
      } else {
        moved[i - n] = CVector2<double>(a.polygonHandle[0] + dx, a.polygonHandle[1] + dy);
        moved[(i - n + 1) % n] = CVector2<double>(a.polygonHandle[2] + dx, a.polygonHandle[3] + dy);
      }
      if (moved != object->points) {
        PushPendingVectorUndo(*object);
        object->points = std::move(moved);
      }
    } else if (type == vectorTypeStroke && i < n) {
      const double x = snapShape ? snapImageX : pointerImageX, y = snapShape ? snapImageY : pointerImageY;
      if (x != object->strokePoints[i].x || y != object->strokePoints[i].y) {
        PushPendingVectorUndo(*object);
        object->strokePoints[i].x = x;
        object->strokePoints[i].y = y;
      }
    }
    view.UpdateViewDirty(window);
  }
  if (a.transformingPath && editable && m_hub->NoKeydown() && !turned) {
    const std::vector<CVector2<double>>& s = a.savedPoints;
    const CVector2<double> target = snapShape ? CVector2<double>(snapImageX, snapImageY)
                                              : CVector2<double>(pointerImageX, pointerImageY);
    const int last = a.handle;
    std::vector<CVector2<double>> out = s;
    if (last > 0 && last < n - 1) {
      // Bend: the handle follows the pointer, the inner points by a sine
      // falling off towards the fixed ends; both sides measure the distance
      // to their own end, so a bend in the middle is symmetric.
      const CVector2<double> d(target.x - s[last].x, target.y - s[last].y);
      for (int i = 1; i <= n - 2; ++i) {
        double w = 1.0;
        if (i < last) w = std::sin(double(i) / last * kPi / 2);
        if (i > last) w = std::sin((1.0 - double(i - last) / (n - 1 - last)) * kPi / 2);
        out[i] = CVector2<double>(s[i].x + w * d.x, s[i].y + w * d.y);
      }
    } else if (n >= 2) {
      // Swing about the other end: along-chord parts scale with the chord,
      // across-chord parts stay.
      const int f = last == 0 ? n - 1 : 0;
      const double ax = s[last].x - s[f].x, ay = s[last].y - s[f].y;
      const double lengthA = Distance(ax, ay), alpha = Atan3(ay, ax);
      const double bx = target.x - s[f].x, by = target.y - s[f].y;
      const double lengthB = Distance(bx, by), beta = Atan3(by, bx);
      const double k = lengthA == 0 ? 0.0 : lengthB / lengthA;
      const double ca = std::cos(alpha), sa = std::sin(alpha), cb = std::cos(beta), sb = std::sin(beta);
      for (int i = 0; i < n; ++i) {
        const double vx = s[i].x - s[f].x, vy = s[i].y - s[f].y;
        const double p = (vx * ca + vy * sa) * k, q = -vx * sa + vy * ca;
        out[i] = CVector2<double>(s[f].x + p * cb - q * sb, s[f].y + p * sb + q * cb);
      }
    }
    bool changed = false;
    if (object->prop.type == vectorTypeStroke) {
      for (int i = 0; i < n && !changed; ++i)
        changed = out[i].x != object->strokePoints[i].x || out[i].y != object->strokePoints[i].y;
    } else {
      changed = out != object->points;
    }
    if (changed) {
      PushPendingVectorUndo(*object);
      if (object->prop.type == vectorTypeStroke) {
        for (int i = 0; i < n; ++i) {
          object->strokePoints[i].x = out[i].x;
          object->strokePoints[i].y = out[i].y;
        }
      } else {
        object->points = std::move(out);
      }
    }
    view.UpdateView(window);
  }
  return 0;
}

// ---- Release ----------------------------------------------------------------------------

int CMangaEventMouse::ReleaseVector(ImageDisplay* window) {
  CAnchorInfo& a = m_hub->anchorInfo;
  int r = 0;
  if (a.movingVertex || a.transformingPath) {
    CMangaLayer* layer = nullptr;
    int active = -1;
    // A click that only picked the vertex changed nothing: the document
    // stays unedited.
    const bool changed = pendingUndo.empty();
    if (changed && ActiveObject(*m_hub, &active) && AnchorObject(*m_hub, &layer))
      CMangaAfter::VectorEdit(m_hub, layer, layer->Vectors().at(active));
    m_hub->view->UpdateView(window);
    r |= kUpdateVectorEdit;
    OnAnchor(m_hub, static_cast<int>(lastX), static_cast<int>(lastY), &a);
  } else if (a.movingObject) {
    // The objects' drag is a layer move: it ends as the move tool's does,
    // on the layer it started on.
    movingLayer = true;
    r |= ReleaseMove(window);
    OnAnchor(m_hub, static_cast<int>(lastX), static_cast<int>(lastY), &a);
  }
  return r;
}

}  // namespace neet
