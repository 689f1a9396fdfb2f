#include "engine/edit/layer_move.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/arith.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/edit_target.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/image/blend_ops.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "platform/os/virtual_keys.h"

namespace neet {

namespace {

int Round(double v) { return TruncToInt32(std::floor(v + 0.5)); }

void ResetMoving(CMangaEngine& document) {
  for (int i = 0; i < document.LayerNum(); ++i) document.LayerAt(i)->SetMoving(0, 0);
}


void Snap(EditHub* hub, CMangaVector* object) {
  CMangaEngine* document = hub->Document();
  const CMangaSystem* system = document->System();
  object->SnapOffset(document->Align(), system ? &system->grid : nullptr, document->Dpi());
}

CMangaVector* ActiveObject(CMangaLayer& layer) { return layer.Vectors().at(layer.Vectors().current()); }

bool AnySelected(const CMangaLayer& layer) {
  for (int i = 0; i < layer.Vectors().count(); ++i)
    if (layer.Vectors().selected(i)) return true;
  return false;
}

// Distance and turn steps list the visible selected objects only.
bool HiddenSelected(const CMangaLayer& layer) {
  for (int k = 0; k < layer.Vectors().count(); ++k)
    if (layer.Vectors().selected(k) && !layer.Vectors()[k]->prop.visible) return true;
  return false;
}

// True when the snap would put a selected object (visible ones only, if
// asked) off where a plain move by (dx, dy) takes it: the distance alone
// can then no longer bring the object back.
bool SnapShifts(EditHub* hub, const CMangaLayer& layer, int dx, int dy, bool visibleOnly) {
  for (int k = 0; k < layer.Vectors().count(); ++k) {
    const CMangaVector* object = layer.Vectors().at(k);
    if (!object || !layer.Vectors().selected(k) || (visibleOnly && !object->prop.visible)) continue;
    CMangaVector probe;
    probe.prop = object->prop;
    probe.rect = object->rect;
    probe.points = object->points;
    probe.MoveOffset(dx, dy);
    const NRECT moved = probe.rect;
    const std::vector<CVector2<double>> points = probe.points;
    Snap(hub, &probe);
    if (probe.rect.x != moved.x || probe.rect.y != moved.y || probe.points != points) return true;
  }
  return false;
}

void MoveSelected(EditHub* hub, CMangaLayer& layer, int dx, int dy, bool snap) {
  for (int k = 0; k < layer.Vectors().count(); ++k) {
    CMangaVector* object = layer.Vectors()[k];
    if (!layer.Vectors().selected(k) || !object->prop.visible) continue;
    object->MoveOffset(dx, dy);
    if (snap) Snap(hub, object);
    object->UpdateThumb();
  }
}

// Records the layer's step with its selected objects where the drag's turn
// started (exactly: undo must not drift), then gives them their turned
// points back.
template <class Push>
void PushUnturned(CMangaLayer& layer, double cx, double cy, Push push) {
  struct Turned {
    CMangaVector* object;
    std::vector<CVector2<double>> now;
  };
  std::vector<Turned> turned;
  for (int k = 0; k < layer.Vectors().count(); ++k) {
    if (!layer.Vectors().selected(k)) continue;
    CMangaVector* object = layer.Vectors()[k];
    Turned t{object, {}};
    object->AppendTurnable(t.now);
    object->TurnToStart(cx, cy);
    turned.push_back(std::move(t));
  }
  push();
  for (Turned& t : turned) {
    size_t at = 0;
    t.object->TakeTurnable(t.now, at);
  }
}

}  // namespace

void EventLayerMoveReset(EditHub* hub) {
  if (CMangaEngine* document = hub ? hub->Document() : nullptr) ResetMoving(*document);
}

int32_t EventLayerMoveMove(EditHub* hub, bool snap) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  if (!layer) return 0;
  const int index = document->ActiveIndex();
  const int dx = Round(layer->MovingX()), dy = Round(layer->MovingY());
  if (dx == 0 && dy == 0) return 0;
  CMangaUndo* undo = hub->Undo();
  if (layer->Type() == layerTypeFolder || layer->Group() != -1) {
    // Each layer moves by its own pending offset, and the record keeps
    // each one that did move (a move may be refused), so that undo moves
    // every layer back by what it moved.
    std::vector<int> moved;
    std::vector<int> offsets;
    // Where each moved layer lay: undo gives that back exactly.
    std::vector<int> places;
    std::vector<CVector2<double>> points;
    // Selected objects of the active vector layer move by themselves (the
    // rest of it stays, as on an unlinked layer); the step keeps that
    // layer whole, since a distance cannot tell which objects moved, nor
    // undo a snap.
    const bool objectsOnly = layer->Type() == layerTypeVector && AnySelected(*layer);
    std::unique_ptr<CMangaLayerPacked> kept;
    if (objectsOnly && undo) kept = PackLayer(*layer);
    for (int i = 0; i < document->LayerNum(); ++i) {
      CMangaLayer* each = document->LayerAt(i);
      const int dxi = Round(each->MovingX()), dyi = Round(each->MovingY());
      if (dxi == 0 && dyi == 0) continue;
      std::vector<int> place;
      std::vector<CVector2<double>> coordinates;
      if (undo) MovedPlaces(*document, {i}, objectsOnly ? index : -1, place, coordinates);
      bool done = true;
      if (objectsOnly && each == layer) {
        MoveSelected(hub, *each, dxi, dyi, snap);
      } else if (each->Type() == layerTypeVector) {
        for (int k = 0; k < each->Vectors().count(); ++k) {
          each->Vectors()[k]->MoveOffset(dxi, dyi);
          each->Vectors()[k]->UpdateThumb();
        }
      } else if (each->Type() == layerTypeText) {
        done = each->Move(dxi, dyi);
      } else if (each->TypeBitmap()) {
        done = each->Move(dxi, dyi);
        CMangaAfter::LayerEdit(hub->View(), each);
      }
      if (!done) continue;
      moved.push_back(i);
      offsets.push_back(dxi);
      offsets.push_back(dyi);
      places.insert(places.end(), place.begin(), place.end());
      points.insert(points.end(), coordinates.begin(), coordinates.end());
    }
    ResetMoving(*document);
    if (!moved.empty()) {
      CMangaAfter::LayerEdit(hub->View(), layer);
      if (undo) undo->PushUndoLayerMoveMany(moved, offsets, "Move Layers", std::move(kept), index, places,
                                              std::move(points));
    }
    return kUpdateLayerMove;
  }
  ResetMoving(*document);
  if (layer != EditableActiveLayer(document)) return 0;
  if (layer->Type() == layerTypeVector && ActiveObject(*layer)) {
    if (!layer->Movable()) return 0;
    if (AnySelected(*layer)) {
      if (undo) {
        // Hidden selected objects stay put, and a step over the moved ones
        // alone would leave them unselected when undone.
        if ((snap && SnapShifts(hub, *layer, dx, dy, true)) || HiddenSelected(*layer))
          undo->PushUndoLayer(layer, index, "Move Vector");
        else
          undo->PushUndoVectorMoves(layer, index, dx, dy, "Move Vector");
      }
      MoveSelected(hub, *layer, dx, dy, snap);
    }
    CMangaAfter::VectorEdit(hub, layer, ActiveObject(*layer));
  } else if (layer->TypeBitmap() && layer->Movable()) {
    const NRECT place(layer->OffsetX(), layer->OffsetY(), layer->Width(), layer->Height());
    if (layer->Move(dx, dy) && undo) undo->PushUndoLayerMove(layer, index, dx, dy, "Move Layer", place);
    CMangaAfter::LayerEdit(hub->View(), layer);
  } else if (layer->Type() == layerTypeText) {
    if (layer->Move(dx, dy) && undo) undo->PushUndoLayerMove(layer, index, dx, dy, "Move Text");
    CMangaAfter::LayerEdit(hub->View(), layer);
  }
  return kUpdateLayerMove;
}

int32_t EventLayerMove(EditHub* hub, bool snap) {
  const int32_t flags = EventLayerMoveMove(hub, snap);
  EventLayerMoveReset(hub);
  return flags;
}

int32_t EventLayerMovePart(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaView* view = hub ? hub->View() : nullptr;
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  if (!layer || !view || !view->floating) return 0;
  CMangaViewFloating& floating = *view->floating;
  if (layer != EditableActiveLayer(document) || layer->Type() == layerTypeVector) {
    // Refused: the lifted part goes back into the layer, not lost.
    floating.CancelMovePart();
    return 0;
  }
  const int index = document->ActiveIndex();
  CMangaSelect* select = document->ActiveSelect();
  const bool constrain = IsKeydown(platform::VK_SHIFT);
  const double ox = floating.MovePartOfsX(constrain), oy = floating.MovePartOfsY(constrain);
  floating.RestoreFloating(layer);
  const int dx = Round(ox), dy = Round(oy);
  if (dx == 0 && dy == 0) {
    // Pressed and let go in place: the lifted part is back where it was, so
    // the picture is redrawn but the document is not marked edited (there
    // is no step to undo either).
    floating.EndMovePart();
    layer->OnUpdate();
    document->UpdateCopy();
    view->AddDirty();
    return kUpdateLayerMove;
  }
  const NRECT rect = floating.RangeMovePart(layer, constrain);
  const bool cut = floating.cut;
  if (CMangaUndo* undo = hub->Undo()) {
    if (cut)
      undo->PushUndoLayerMovePart(layer, index, select, &rect, "Move Selected");
    else
      undo->PushUndoLayerMovePartCopy(layer, index, &rect, "Copy Selected");
  }
  floating.EndMovePart();
  if (cut && select) {
    CImageTile8 copy;
    if (copy.Copy(select->Mask())) {
      CImageTile8& mask = select->Mask();
      mask.Clear();
      CBltInfo<TBpp8> info;
      info.type = bltAdd;
      BltTT(&info, mask, dx, dy, copy, 0, 0, copy.Width(), copy.Height());
      mask.Optimize();
      // The type must describe the moved mask: undoing a later selection
      // step restores a "whole canvas" type by filling the whole canvas.
      if (mask.AllocatedRect().IsNull())
        select->SetShapeState(CMangaSelect::kShapeNone);
      else if (select->ShapeState() == selectTypeAll)
        select->SetShapeState(CMangaSelect::kShapeOther);
      select->Ants().GetRegion(mask);
      const NRECT a = mask.AllocatedRect();
      select->OnUpdateNew(a.x, a.y, a.w, a.h);
      document->UpdateCopySelect();
      view->AddDirty();
      select->Edit();
    }
  }
  CMangaAfter::LayerEdit(view, layer);
  return kUpdateLayerMove;
}

int32_t EventLayerRotate(EditHub* hub, double cx, double cy) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = EditableActiveLayer(document);
  if (!layer) return 0;
  if (layer->Type() != layerTypeVector) return kUpdateLayerMove;
  CMangaVector* active = ActiveObject(*layer);
  // The drag turned the selected objects, all by one angle; the active
  // object need not be one of them (or may be none at all).
  double angle = 0;
  for (int k = 0; k < layer->Vectors().count() && angle == 0; ++k)
    if (layer->Vectors().selected(k)) angle = layer->Vectors()[k]->accumulatedRotation;
  bool rotable = false;
  for (int k = 0; k < layer->Vectors().count(); ++k)
    rotable = rotable || (layer->Vectors().selected(k) && layer->Vectors()[k]->prop.Rotable());
  CMangaUndo* undo = angle != 0 && rotable ? hub->Undo() : nullptr;
  if (undo) {
    // The snap that follows is no turn, and hidden objects turned too: a
    // turn back of the visible ones would leave objects off where they
    // started.
    const int index = document->ActiveIndex();
    if (HiddenSelected(*layer) || SnapShifts(hub, *layer, 0, 0, false))
      PushUnturned(*layer, cx, cy, [&] { undo->PushUndoLayer(layer, index, "Rotate Layer"); });
    else
      PushUnturned(*layer, cx, cy, [&] { undo->PushUndoVectorRotates(layer, index, angle, cx, cy, "Rotate Layer"); });
  }
  // Every object starts the next drag from 0, or a later turn of another
  // object would be recorded (and turned back) by this one's angle too.
  for (int k = 0; k < layer->Vectors().count(); ++k) {
    layer->Vectors()[k]->accumulatedRotation = 0;
    layer->Vectors()[k]->turnStart.clear();
  }
  if (angle == 0 || !rotable) return 0;
  for (int k = 0; k < layer->Vectors().count(); ++k) {
    if (!layer->Vectors().selected(k)) continue;
    Snap(hub, layer->Vectors()[k]);
    layer->Vectors()[k]->UpdateThumb();
  }
  CMangaAfter::VectorEdit(hub, layer, active);
  return kUpdateLayerMove;
}

int32_t EventLayerCenter(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = EditableActiveLayer(document);
  if (!layer) return 0;
  CMangaVector* active = layer->Type() == layerTypeVector ? ActiveObject(*layer) : nullptr;
  if (!active) return kUpdateLayerMove;
  if (!AnySelected(*layer)) {
    CMangaAfter::VectorEdit(hub, layer, active);
    return kUpdateLayerMove;
  }
  double sx = 0, sy = 0;
  int n = 0;
  for (int k = 0; k < layer->Vectors().count(); ++k) {
    if (!layer->Vectors().selected(k)) continue;
    double x = 0, y = 0;
    layer->Vectors()[k]->RegionCenter(&x, &y);
    sx += x, sy += y, ++n;
  }
  if (n == 0) return 0;
  const double dx = document->Width() / 2 - sx / n;
  const double dy = document->Height() / 2 - sy / n;
  // Centred already (to the whole pixel the objects move by): no step.
  if (TruncToInt32(dx) == 0 && TruncToInt32(dy) == 0) return kUpdateLayerMove;
  if (CMangaUndo* undo = hub->Undo()) {
    // Hidden selected objects move too, and the distance step would leave
    // them behind.
    if (HiddenSelected(*layer))
      undo->PushUndoLayer(layer, document->ActiveIndex(), "Vector Centering");
    else
      undo->PushUndoVectorMoves(layer, document->ActiveIndex(), dx, dy, "Vector Centering");
  }
  for (int k = 0; k < layer->Vectors().count(); ++k) {
    if (!layer->Vectors().selected(k)) continue;
    layer->Vectors()[k]->MoveOffset(TruncToInt32(dx), TruncToInt32(dy));
    layer->Vectors()[k]->UpdateThumb();
  }
  CMangaAfter::VectorEdit(hub, layer, active);
  return kUpdateLayerMove;
}

}  // namespace neet
