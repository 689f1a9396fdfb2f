// The move tool (layer, lifted part, object rotation) and the floating
// transform's handles with the pointer. Steps of CMangaEventMouse, called in
// the order of its handlers; a press step sets *done when it took the press.
//
// Drags only change pending offsets, angles and factors; the edits that
// commit them (and push the undo steps) run at the release, or for the
// transform when the window commits it.
#include <algorithm>
#include <cmath>

#include "engine/base/geometry.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/layer_move.h"
#include "engine/input/anchor_info.h"
#include "engine/input/current_layer_scope.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/manga_key_state.h"
#include "engine/input/pointer_delta.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "engine/view/manga_view_info.h"
#include "platform/os/key_state.h"
#include "platform/os/virtual_keys.h"

namespace neet {

using platform::ImageDisplay;

namespace {

CMangaLayer* ActiveLayer(const CMangaEvent& hub) {
  return hub.view && hub.view->engine ? hub.view->engine->ActiveLayer() : nullptr;
}

// The pending move of the active layer a reaches the layers that move with
// it: its link group, and for a folder what lies inside it. Folders always
// take it, so that their members' own offsets stay relative to them. A layer
// inside a folder of the group moves with the group whichever member is
// dragged, a folder as much as a layer.
void AddLayerMoving(CMangaEngine& doc, const CMangaLayer& a, double ix, double iy) {
  const bool folder = a.Type() == layerTypeFolder;
  for (int j = 0; j < doc.LayerNum(); ++j) {
    CMangaLayer* layer = doc.LayerAt(j);
    if (!layer) continue;
    const bool jFolder = layer->Type() == layerTypeFolder;
    if (jFolder) layer->AddMoving(ix, iy);
    bool moves;
    if (!folder)
      moves = layer == &a || (a.Group() != -1 && (layer->Group() == a.Group() || doc.LayerLinked(j, a.Group())));
    else
      moves = !jFolder && (doc.BelongFolder(j, a.ID()) || (a.Group() != -1 && doc.LayerLinked(j, a.Group())));
    if (moves) layer->AddMoving(ix, iy);
  }
}

// The transform drags turn the client delta as the view does, with a mirror
// flipping x instead of the mirror factors.
void TransformDelta(const CMangaViewInfo& info, double dx, double dy, double& jx, double& jy) {
  if (info.UseMirror()) dx = -dx;
  const double c = std::cos(info.rot), s = std::sin(info.rot);
  jx = (dx * c - dy * s) / info.zoom;
  jy = (dx * s + dy * c) / info.zoom;
}

// The rectangle transform numbers its handles clockwise from the top left
// corner, corners even and side middles odd; the free transform numbers its
// corners 0 to 3 and then its sides 4 to 7, side i running from corner i.
int FreeHandleOfRectHandle(int i) {
  if (i < 0 || i > 7) return -1;
  return i % 2 == 0 ? i / 2 : 4 + i / 2;
}

}  // namespace

// ---- Transform -------------------------------------------------------------------------

int CMangaEventMouse::PressTransform(ImageDisplay* window, bool* done) {
  *done = false;
  CMangaViewFloating& floating = *m_hub->view->floating;
  if (!floating.TransformMode()) return 0;
  *done = true;
  CTransformInfo& record = m_hub->transformInfo;
  const int x = static_cast<int>(pressX), y = static_cast<int>(pressY);
  // Ctrl on a handle turns a rectangle transform free. The free corners
  // start where the rectangle is shown, and the handle pressed is looked up
  // among them, so that the drag moves the corner or side under the pointer.
  const bool toFree = IsKeydown(platform::VK_CONTROL) && !floating.freeTransform;
  if (toFree) {
    floating.StoreTransformV();
    floating.freeTransform = true;
  }
  int hit = OnTransform(m_hub, x, y, &record);
  if (toFree && hit != CTransformInfo::resultHandle) {
    // Ctrl pressed off the handles leaves the transform a rectangle. The
    // free corners lie on the rectangle's handles (a lifted part has an even
    // size, so its halves are whole); should they ever part, the
    // rectangle's own handles decide, renumbered as the free transform's,
    // so that the drag never moves another corner.
    floating.freeTransform = false;
    hit = OnTransform(m_hub, x, y, &record);
    if (hit == CTransformInfo::resultHandle) {
      record.index = FreeHandleOfRectHandle(record.index);
      floating.freeTransform = true;
    }
  }
  if (hit == CTransformInfo::resultOutside) record.rotating = true;
  if (hit == CTransformInfo::resultInside) record.moving = true;
  if (hit == CTransformInfo::resultHandle) record.scaling = true;
  if (toFree && floating.freeTransform) m_hub->view->UpdateView(window);
  return 0;
}

int CMangaEventMouse::MoveTransform(ImageDisplay* window, double x, double y, bool* done) {
  *done = false;
  CMangaView& view = *m_hub->view;
  CMangaViewFloating& floating = *view.floating;
  if (!floating.TransformMode()) return 0;
  CTransformInfo& record = m_hub->transformInfo;
  const bool space = IsKeydown(platform::VK_SPACE);
  if (!space && !record.Operating()) OnTransform(m_hub, static_cast<int>(x), static_cast<int>(y), &record);
  if (pressed && !space && record.Operating()) {
    *done = true;
    const CMangaViewInfo& info = *view.info;
    double jx, jy;
    TransformDelta(info, x - prevMoveX, y - prevMoveY, jx, jy);
    const NRECT rect = floating.FloatingRect();
    const bool free = floating.TransformFree();
    if (record.moving) {
      if (free) {
        for (int i = 0; i < 4; ++i) {
          floating.TransformV(i)->x += jx;
          floating.TransformV(i)->y += jy;
        }
      } else {
        floating.ofsX += jx;
        floating.ofsY += jy;
      }
    } else if (record.rotating) {
      double ix, iy;
      if (free)
        floating.TransformVCenter(&ix, &iy);
      else {
        ix = rect.x + rect.w * 0.5 + floating.ofsX;
        iy = rect.y + rect.h * 0.5 + floating.ofsY;
      }
      double cx, cy;
      view.ImageToClient(ix, iy, cx, cy);
      double change = Atan3(y - cy, x - cx) - Atan3(prevMoveY - cy, prevMoveX - cx);
      if (info.UseMirror()) change = -change;
      if (change != 0) {
        if (free)
          floating.TransformVRotate(ix, iy, change);
        else
          floating.SetTransformRot(floating.TransformRot() + change);
      }
    } else if (record.scaling && record.index >= 0) {
      if (free) {
        const int i = record.index;
        if (i < 4) {
          floating.TransformV(i)->x += jx;
          floating.TransformV(i)->y += jy;
        } else if (i < 8) {
          for (int k : {i - 4, (i - 3) % 4}) {
            floating.TransformV(k)->x += jx;
            floating.TransformV(k)->y += jy;
          }
        }
      } else if (rect.w > 0 && rect.h > 0) {
        double cx, cy;
        view.ImageToClient(rect.x + rect.w * 0.5 + floating.ofsX, rect.y + rect.h * 0.5 + floating.ofsY, cx, cy);
        const double a = info.rot - floating.TransformRot();
        // Mirrored as the moves are, or the handle leaves the pointer in a
        // turned mirrored view.
        const double ox = info.UseMirror() ? cx - x : x - cx, oy = y - cy;
        const double tx = (ox * std::cos(a) - oy * std::sin(a)) / info.zoom;
        const double ty = (ox * std::sin(a) + oy * std::cos(a)) / info.zoom;
        // A handle dragged onto the centre must not make the transform
        // singular: at least one pixel each way.
        const double u = std::max(std::abs(tx) / (rect.w * 0.5), 1.0 / rect.w);
        const double v = std::max(std::abs(ty) / (rect.h * 0.5), 1.0 / rect.h);
        const int i = record.index;
        if (i == 0 || i == 2 || i == 4 || i == 6) {
          const double mean = (u + v) * 0.5;
          floating.zoomX = std::max(mean, 1.0 / rect.w);
          floating.zoomY = std::max(mean, 1.0 / rect.h);
        }
        if (i == 1 || i == 5) floating.zoomY = v;
        if (i == 3 || i == 7) floating.zoomX = u;
      }
    }
    view.UpdateViewDirty(window);
  }
  m_hub->SetCaptionOffset();
  return 0;
}

int CMangaEventMouse::ReleaseTransform(ImageDisplay*) {
  if (m_hub->view->floating->TransformMode())
    OnTransform(m_hub, static_cast<int>(lastX), static_cast<int>(lastY), &m_hub->transformInfo);
  return 0;
}

// ---- Move tool -------------------------------------------------------------------------

int CMangaEventMouse::PressMove(ImageDisplay* window, bool* done) {
  *done = false;
  const CMangaTool& tool = *m_hub->tool;
  if (!tool.IsMove()) return 0;
  const bool keysAllow = m_hub->KeyState().OnSelectable();
  int r = 0;
  if (keysAllow && m_hub->control->moveActive && m_hub->Selectable()) r |= m_hub->SetLayerActive();
  CMangaLayer* layer = ActiveLayer(*m_hub);
  if (!layer || !m_hub->Editable() || !keysAllow) return r;
  if (layer->TypeVector()) layer->VectorCenter(&rotationCenterX, &rotationCenterY);
  if (tool.IsMoveMove() && !layer->Locked()) {
    // Only a raster layer's pixels can be lifted: a folder or a text layer
    // with a selection moves whole, as it does without one (a lifted part
    // would move the selection alone and leave the layer where it was).
    if (!m_hub->SelectPixelExists() || !layer->TypeBitmap()) {
      movingLayer = true;
    } else {
      CWaitCursorScope wait;
      movingPart = true;
      m_hub->view->floating->BeginMovePart(!IsKeydown(platform::VK_CONTROL));
      m_hub->view->UpdateView(window);
    }
  }
  if (tool.IsMoveRot()) rotating = true;
  moveLayerId = layer->ID();
  m_hub->SetCaptionOffset();
  return r;
}

// The layer of the running move or rotate drag, wherever the active layer
// is now; null once it has left the document.
CMangaLayer* CMangaEventMouse::MoveDragLayer() const {
  const CMangaEngine* doc = m_hub->view->engine;
  return doc ? doc->FindLayerByID(moveLayerId) : nullptr;
}

int CMangaEventMouse::MoveMoveTool(ImageDisplay* window, double x, double) {
  const CMangaTool& tool = *m_hub->tool;
  CMangaView& view = *m_hub->view;
  if (!pressed || !tool.IsMove() || !(movingLayer || movingPart || rotating)) return 0;
  // The drag goes on with its own layer: a layer chosen or added by a key
  // under it is not the one being moved.
  CMangaLayer* layer = MoveDragLayer();
  CurrentLayerScope scope(view.engine, layer);
  if (!layer || !m_hub->Editable()) return 0;
  if (tool.IsMoveMove() && (movingLayer || movingPart)) {
    double ix, iy;
    ClientDeltaToImage(*view.info, lastX - prevMoveX, lastY - prevMoveY, ix, iy);
    if (movingLayer) AddLayerMoving(*view.engine, *layer, ix, iy);
    if (movingPart) view.floating->AddMovePartOfs(ix, iy);
    view.UpdateViewDirty(window);
    m_hub->SetCaptionOffset();
  } else if (tool.IsMoveRot() && rotating) {
    layer->AddRoting((x - prevMoveX) / 100.0, rotationCenterX, rotationCenterY);
    view.UpdateViewDirty(window);
  }
  return 0;
}

// A drag ends with its button whatever tool a key chose meanwhile: a move
// left pending would show the layer where it is not and join the next one.
// It ends on the layer it started on, even when a key made another one
// active meanwhile: the lifted pixels go back into their own layer, not
// over the other one's.
int CMangaEventMouse::ReleaseMove(ImageDisplay*) {
  if (!movingLayer && !movingPart && !rotating) return 0;
  CMangaEngine* doc = m_hub->view->engine;
  CMangaLayer* layer = MoveDragLayer();
  const bool elsewhere = layer && layer != doc->ActiveLayer();
  int r = 0;
  {
    CurrentLayerScope scope(doc, layer);
    if (!layer) {
      // Its layer was deleted under the drag: nothing is left to move.
      if (movingPart) m_hub->view->floating->ClearFloatingData();
      if (movingLayer) EventLayerMoveReset(m_hub);
    } else if (m_hub->Editable()) {
      CWaitCursorScope wait;
      if (movingLayer) r |= EventLayerMove(m_hub, true);
      if (movingPart) r |= EventLayerMovePart(m_hub);
      if (rotating) r |= EventLayerRotate(m_hub, rotationCenterX, rotationCenterY);
    } else {
      // The layer became locked or hidden under the drag: everything goes
      // back where it was.
      if (movingPart) m_hub->view->floating->CancelMovePart();
      if (movingLayer) EventLayerMoveReset(m_hub);
      if (rotating) TurnBack();
    }
  }
  // The edits above retook the backup copies from the drag's layer; the
  // next stroke starts from the active one's.
  if (elsewhere) doc->UpdateCopy();
  movingLayer = movingPart = rotating = false;
  moveLayerId = -1;
  return r;
}

// The rotate drag turns the selected objects as it goes; the angle each one
// accumulated turns it back.
void CMangaEventMouse::TurnBack() {
  CMangaLayer* layer = ActiveLayer(*m_hub);
  if (!layer || !layer->TypeVector()) return;
  auto& objects = layer->Vectors();
  for (int k = 0; k < objects.count(); ++k) {
    CMangaVector* object = objects.at(k);
    if (!object || object->accumulatedRotation == 0) continue;
    object->TurnToStart(rotationCenterX, rotationCenterY);
    object->accumulatedRotation = 0;
    object->turnStart.clear();
  }
}

}  // namespace neet
