// Material (overlay) editing with the pointer: handles, the button bar and
// body moves. Steps of CMangaEventMouse, called in the order of its
// handlers; a press step sets *done when it took the press.
//
// Each drag pushes its one undo step before its first change, none for a
// click that only picks a material. Keys still run during a
// drag (undo, delete, a layer change), so every move and release looks the
// material up again and ends the drag when it is gone.
#include <cmath>

#include "engine/base/geometry.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_layer_overlay_data.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/material_edit.h"
#include "engine/input/anchor_info.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/pointer_delta.h"
#include "engine/input/select_only.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "engine/view/manga_view_info.h"

namespace neet {

using platform::ImageDisplay;

namespace {

enum : int { kButtonRotate = 0, kButtonRaise = 1, kButtonLower = 2, kButtonDelete = 3 };
constexpr int kUpdateMaterialEnd = 0x20;   // a material drag ended
constexpr int kUpdateMaterialList = 0x221;  // a material raised, lowered or deleted

CMangaLayer* MaterialLayer(const CMangaEvent& hub) {
  CMangaLayer* layer = hub.view && hub.view->engine ? hub.view->engine->ActiveLayer() : nullptr;
  return layer && layer->TypeBitmap() ? layer : nullptr;
}

// The current material of the active raster layer, or null.
CMangaLayerOverlayData* CurrentMaterial(const CMangaEvent& hub) {
  CMangaLayer* layer = MaterialLayer(hub);
  if (!layer) return nullptr;
  auto& table = layer->Materials().Materials();
  const int i = table.current();
  return i >= 0 && i < table.count() ? table.at(i) : nullptr;
}

// The layer of the running material drag while it is still the active one
// and open to edits; null once a key chose another layer, or locked or hid
// this one.
CMangaLayer* DragLayer(const CMangaEvent& hub, int id) {
  CMangaLayer* layer = MaterialLayer(hub);
  return layer && layer->ID() == id && hub.Editable() ? layer : nullptr;
}

// The one undo step of a material drag, pushed at its press.
void PushMaterialUndo(CMangaEvent& hub, const CMangaLayer& layer, const char* name) {
  if (hub.undo) hub.undo->PushUndoMatMove(&layer, hub.view->engine->ActiveIndex(), name);
}


void Translate(CMangaLayerOverlayData& m, double dx, double dy) {
  switch (m.kind) {
    case CMangaLayerOverlayData::kindImage:
      m.x += dx;
      m.y += dy;
      break;
    case CMangaLayerOverlayData::kindFrameRect:
      m.x0 += dx;
      m.y0 += dy;
      m.x1 += dx;
      m.y1 += dy;
      break;
    default:
      for (auto& p : m.points) {
        p.x += dx;
        p.y += dy;
      }
      break;
  }
}

// Handle i of a frame rectangle, clockwise from the top left: corners move
// both their edges, edge middles one.
void StretchFrameRect(CMangaLayerOverlayData& m, int i, double dx, double dy) {
  const bool left = i == 0 || i == 6 || i == 7, right = i == 2 || i == 3 || i == 4;
  const bool top = i == 0 || i == 1 || i == 2, bottom = i == 4 || i == 5 || i == 6;
  if (left) m.x0 += dx;
  if (right) m.x1 += dx;
  if (top) m.y0 += dy;
  if (bottom) m.y1 += dy;
}

}  // namespace

int CMangaEventMouse::PressMaterial(ImageDisplay*, bool* done) {
  *done = false;
  CMangaLayer* layer = MaterialLayer(*m_hub);
  if (!m_hub->tool->IsPath() || !m_hub->NoKeydown() || !layer || !layer->Materials().Exists()) return 0;
  // A locked or hidden layer keeps its materials as they are, as the
  // "not allowed" cursor over it says.
  if (!m_hub->Editable()) return 0;
  CMangaLayerOverlay& materials = layer->Materials();
  CAnchorInfo& anchors = m_hub->anchorInfo;
  materialLayerId = layer->ID();
  const int px = static_cast<int>(pressX), py = static_cast<int>(pressY);
  int r = 0;
  // The bar is drawn over the handles' reach below the material: a press on
  // it is the button's alone, or a click on Delete would stretch the next
  // material at the first twitch.
  const NRECT& bar = m_hub->view->aux->iconBar;
  if (bar.h > 0 && bar.Inside(px, py)) {
    *done = true;
    switch ((px - bar.x) / bar.h) {
      case kButtonRotate:
        if (const CMangaLayerOverlayData* m = CurrentMaterial(*m_hub); m && m->kind == CMangaLayerOverlayData::kindImage) {
          pendingUndo = "Rot Material";
          materialRotating = true;
        }
        break;
      case kButtonRaise:
        EventUpperMaterial(m_hub, "Upper");
        r |= kUpdateMaterialList;
        break;
      case kButtonLower:
        EventLowerMaterial(m_hub, "Lower");
        r |= kUpdateMaterialList;
        break;
      case kButtonDelete:
        EventDeleteMaterial(m_hub, "Delete Material");
        r |= kUpdateMaterialList;
        break;
      default:  // the property button belongs to the window
        break;
    }
    return r;
  }
  const int handle = OnAnchorMaterial(m_hub, px, py);
  if (handle != -1) {
    anchors.materialDrag = true;
    anchors.materialIndex = handle;
    pendingUndo = "Stretch Material";
    *done = true;
    return r;
  }
  int index = -1;
  if (materials.IsInside(static_cast<int>(pointerImageX), static_cast<int>(pointerImageY), &index) && index >= 0) {
    materialMoving = true;
    SelectOnly(materials.Materials(), index);
    pendingUndo = "Move Material";
    *done = true;
  }
  return r;
}

void CMangaEventMouse::PushPendingMaterialUndo() {
  if (pendingUndo.empty()) return;
  if (const CMangaLayer* layer = MaterialLayer(*m_hub)) PushMaterialUndo(*m_hub, *layer, pendingUndo.c_str());
  pendingUndo.clear();
}

int CMangaEventMouse::MoveMaterial(ImageDisplay* window, double, double) {
  CAnchorInfo& anchors = m_hub->anchorInfo;
  if (!materialMoving && !materialRotating && !anchors.materialDrag) return 0;
  // The drag's own material keeps what it was given; another layer's
  // current material is not its to move.
  if (!DragLayer(*m_hub, materialLayerId)) return ReleaseMaterial(window);
  CMangaView& view = *m_hub->view;
  CMangaLayerOverlayData* m = CurrentMaterial(*m_hub);
  if (!m) {
    // The material went under the drag: nothing left to write to.
    materialMoving = materialRotating = anchors.materialDrag = false;
    return 0;
  }
  if (lastX == prevMoveX && lastY == prevMoveY) return 0;
  PushPendingMaterialUndo();
  const double zoom = view.info->zoom;
  // Turned and mirrored as the view shows the image, so that what is
  // dragged stays under the pointer in a turned or flipped view.
  double dx, dy;
  ClientDeltaToImage(*view.info, lastX - prevMoveX, lastY - prevMoveY, dx, dy);
  if (materialMoving) {
    Translate(*m, dx, dy);
  } else if (materialRotating) {
    const CVector2<double> centre = m->GetCenterCoordinate();
    double cx, cy;
    view.ImageToClient(centre.x, centre.y, cx, cy);
    double change = Atan3(lastY - cy, lastX - cx) - Atan3(prevMoveY - cy, prevMoveX - cx);
    if (view.info->UseMirror()) change = -change;
    m->rot += change;
  } else {
    const int i = anchors.materialIndex;
    if (m->kind == CMangaLayerOverlayData::kindImage) {
      // The pointer in the picture's own axes, so that a turned picture
      // stretches along its sides and its handles follow the pointer.
      const double c = std::cos(m->rot), s = std::sin(m->rot);
      const double px = pointerImageX - m->x, py = pointerImageY - m->y;
      double sx = m->mulx, sy = m->muly;
      if (m->GetMul(m->x + px * c + py * s, m->y - px * s + py * c, &sx, &sy)) {
        if (i == 1 || i == 5) m->muly = sy;
        if (i == 3 || i == 7) m->mulx = sx;
        if (i == 0 || i == 2 || i == 4 || i == 6) m->mulx = m->muly = (sx + sy) * 0.5;
      }
    } else if (m->kind == CMangaLayerOverlayData::kindFrameRect) {
      StretchFrameRect(*m, i, dx, dy);
    } else {
      const int n = static_cast<int>(m->points.size());
      if (i >= 0 && i < n) {
        m->points[i].x += dx;
        m->points[i].y += dy;
      } else if (i >= n && i < 2 * n) {
        for (int k : {i - n, (i - n + 1) % n}) {
          m->points[k].x += dx;
          m->points[k].y += dy;
        }
      } else {
        anchors.materialDrag = false;
        return 0;
      }
    }
  }
  MaterialLayer(*m_hub)->Materials().UpdateMoving(zoom);
  view.UpdateView(window);
  view.DisposeScrollCache();
  return 0;
}

// Ends a running material drag on the layer it started on, even when a key
// has made another layer active since; a move that finds the drag's layer
// changed under it ends the drag here too.
int CMangaEventMouse::ReleaseMaterial(ImageDisplay* window) {
  CAnchorInfo& anchors = m_hub->anchorInfo;
  // A drag that never moved pushed no step and changed nothing.
  const bool changed = pendingUndo.empty();
  pendingUndo.clear();
  CMangaEngine* doc = m_hub->view->engine;
  CMangaLayer* layer = doc ? doc->FindLayerByID(materialLayerId) : nullptr;
  int r = 0;
  for (const bool handle : {false, true}) {
    const bool running = handle ? anchors.materialDrag : (materialMoving || materialRotating);
    if (!running) continue;
    if (handle)
      anchors.materialDrag = false;
    else
      materialMoving = materialRotating = false;
    if (!layer || !layer->TypeBitmap()) continue;
    auto& table = layer->Materials().Materials();
    CMangaLayerOverlayData* m = table.at(table.current());
    if (!m) continue;
    m->Align();
    layer->Materials().Update();
    m_hub->view->UpdateView(window);
    // Moved, turned or stretched, the document has changed: closing it
    // must ask to save.
    if (changed) doc->Edit();
    r |= kUpdateMaterialEnd;
  }
  return r;
}

}  // namespace neet
