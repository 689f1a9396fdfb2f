#include "engine/edit/undo_redo_act.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/arith.h"
#include "engine/base/long_operation.h"
#include "engine/base/no_memory_message.h"
#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_engine_packed.h"
#include "engine/edit/manga_layer_packed.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/edit/update_flags.h"
#include "engine/edit/edit_scopes.h"
#include "engine/image/blend_ops.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

using LayerTable = CMangaEngine::LayerTable;

void SetActiveAgain(CMangaEngine& e) { e.SetActive(e.ActiveIndex()); }

// Makes entry k the current and only selected one of a selectable table.
template <class Table>
void SelectOnly(Table& table, int k) {
  if (!table.objects.valid(k)) return;
  table.objects.set_current(k);
  table.clear_selection();
  table.set_selected(k, true);
  table.flags.set_current(k);
  table.select_adjust();
}

// Exactly the listed objects selected. A move or turn leaves the current
// object as it was, so undoing or redoing one keeps it current when it is
// among them (selecting one by one would make the lowest current).
void SelectKeepingCurrent(CMangaLayer& layer, const std::vector<int>& indices) {
  CMangaLayer::VectorList& objects = layer.Vectors();
  const int current = objects.current();
  layer.VectorSelect(indices);
  if (objects.selected(current)) {
    objects.objects.set_current(current);
    objects.flags.set_current(current);
  }
}

// A new layer at i restored from the snapshot; null (nothing changed) when
// the table is full or i is no place in it.
CMangaLayer* Recreate(CMangaEngine& e, int i, const CMangaLayerPacked* snapshot) {
  LayerTable& table = e.Layers();
  const int n = table.count();
  if (!snapshot || table.full() || i < 0 || i > n) return nullptr;
  if (!table.add()) return nullptr;
  if (i != n) table.insert(i, n);
  CMangaLayer* layer = table.at(i);
  snapshot->Deflate(*layer, &e);
  return layer;
}

void Remove(CMangaEngine& e, int i) {
  LayerTable& table = e.Layers();
  if (!table.valid(i)) return;
  table.erase(i);
  if (table.count() > 0) e.SetActive(std::max(0, i - 1));
}

// Puts the layers in the order of ids; false (nothing changed) unless ids
// name every layer exactly once and the layers' IDs are unique.
bool Reorder(CMangaEngine& e, const std::vector<int>& ids) {
  const int n = e.LayerNum();
  if (int(ids.size()) != n) return false;
  std::map<int, int> where;
  for (int i = 0; i < n; ++i)
    if (!where.emplace(e.LayerAt(i)->ID(), i).second) return false;
  std::vector<int> from(static_cast<size_t>(n), -1);
  std::vector<bool> used(static_cast<size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    const auto it = where.find(ids[size_t(i)]);
    if (it == where.end() || used[size_t(it->second)]) return false;
    used[size_t(it->second)] = true;
    from[size_t(i)] = it->second;
  }
  std::vector<std::unique_ptr<CMangaLayer>> taken(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    taken[size_t(i)] = std::make_unique<CMangaLayer>();
    e.SetLayer(i, taken[size_t(i)]);
  }
  for (int i = 0; i < n; ++i) e.SetLayer(i, taken[size_t(from[size_t(i)])]);
  return true;
}

bool SetParents(CMangaEngine& e, const std::vector<int>& parents) {
  if (int(parents.size()) != e.LayerNum()) return false;
  for (int i = 0; i < e.LayerNum(); ++i) e.LayerAt(i)->SetParentID(parents[size_t(i)]);
  return true;
}

void RestoreLayer(CMangaEngine& e, CMangaLayer* layer, const CMangaLayerPacked* snapshot) {
  if (layer && snapshot) snapshot->Deflate(*layer, &e);
}

// The listed objects go back to the coordinates a move's step keeps (moving
// by the opposite distance drifts off them); rectangles, whole pixels, and
// all of them where the coordinates do not fit, move by the distance.
// True when the coordinates fitted.
bool PutMovedObjects(CMangaLayer& layer, const std::vector<int>& list, const std::vector<CVector2<double>>& points,
                     int dx, int dy) {
  const bool exact = PutTurnableCoordinates(layer, list, points);
  for (int i : list)
    if (CMangaVector* moved = layer.Vectors().at(i)) {
      if (!exact || moved->prop.TypeRect()) moved->MoveOffset(dx, dy);
      moved->UpdateThumb();
    }
  return exact;
}

void RefreshObject(CMangaVector* object) {
  object->ResizeThumb();
  object->UpdateThumb();
}

// Blits a stored part back into a layer image and releases emptied tiles.
template <class Image>
void PutPart(Image& image, Image* part, const NRECT& rect) {
  if (!part) return;
  CBltInfo<typename Image::PixelType> info;
  info.type = bltCopy;
  BltTT(&info, image, rect.x, rect.y, *part, 0, 0, part->Width(), part->Height());
  image.Optimize();
}

void ApplySelect(CMangaEngine& e, const TUndoData& r) {
  CMangaSelect* select = e.SelectAt(r.param1);
  if (!select) return;
  select->SetShapeState(r.selectType);
  CImageTile8& mask = select->Mask();
  if (r.selectType == selectTypeAll) {
    mask.Fill(TBpp8(255));
    select->Ants().GetRegionRect(mask, 0, 0, mask.Width(), mask.Height());
    select->OnUpdateFill();
    e.UpdateCopySelect();
  } else if (r.selectType == selectTypeNone) {
    select->Clear();
    select->OnUpdateClear();
    e.UpdateCopySelect();
  } else {
    if (r.packed8) r.packed8->Deflate(mask);
    if (r.rect.Same(mask.Width(), mask.Height())) {
      const NRECT a = mask.AllocatedRect();
      select->OnUpdateNew(a.x, a.y, a.w, a.h);
    } else {
      select->OnUpdate(r.rect.x, r.rect.y, r.rect.w, r.rect.h);
    }
    select->Ants().GetRegion(mask);
    e.UpdateCopySelect(r.rect.x, r.rect.y, r.rect.w, r.rect.h);
  }
  select->Edit();
}

// The canvas turn that undoes (or redoes) a recorded one.
int RotateCode(int rotType, bool undo) {
  switch (rotType) {
    case undoRotRight: return undo ? 1 : 0;
    case undoRotLeft: return undo ? 0 : 1;
    case undoRot180: return 4;
    case undoRotMirror: return 2;
    case undoRotUpsideDown: return 3;
    default: return -1;
  }
}

// The placement record of a material rebuilt from the step.
CMangaLayerOverlayProp MaterialProp(const TUndoData& r) {
  CMangaLayerOverlayProp prop;
  switch (r.param3) {
    case CMangaLayerOverlayData::kindImage:
      prop.x = r.values[0], prop.y = r.values[1], prop.mulx = r.values[2], prop.muly = r.values[3];
      prop.rot = r.values[4];
      break;
    case CMangaLayerOverlayData::kindFrameRect:
      prop.x0 = r.values[0], prop.y0 = r.values[1], prop.x1 = r.values[2], prop.y1 = r.values[3];
      prop.fw = TruncToInt32(r.values[4]);
      prop.color = Bpp32(uint32_t(r.color));
      break;
    default:
      prop.points = r.points;
      prop.fw = TruncToInt32(r.values[0]);
      prop.color = Bpp32(uint32_t(r.color));
      break;
  }
  return prop;
}

// Appends (or inserts at pos, when pos ≥ 0) the material the step holds.
void AddMaterial(CMangaLayerOverlay& materials, const TUndoData& r, int pos) {
  const CMangaLayerOverlayProp prop = MaterialProp(r);
  if (r.param3 == CMangaLayerOverlayData::kindImage) {
    if (!r.image32) return;
    CImage32 picture;
    if (!picture.Resize(r.image32->Width(), r.image32->Height())) return;
    picture.Fill(TBpp32{});
    CBltInfo<TBpp32> info;
    info.type = bltCopy;
    BltP(&info, &picture, 0, 0, *r.image32, 0, 0, picture.Width(), picture.Height());
    if (pos >= 0)
      materials.AddImg(pos, picture, prop, true);
    else
      materials.AddImg(picture, prop, true);
    return;
  }
  const bool rect = r.param3 == CMangaLayerOverlayData::kindFrameRect;
  if (pos >= 0)
    materials.AddFrame(pos, prop, rect, true);
  else
    materials.AddFrame(prop, rect, true);
}

void RemoveMaterial(CMangaLayerOverlay& materials, int k) {
  auto& table = materials.Materials();
  if (!table.objects.valid(k)) return;
  table.flags.erase(k);
  table.objects.erase(k);
  table.select_adjust();
}

struct Step {
  CMangaEngine& e;
  CMangaView* view;
  const TUndoData& r;
  bool undo;
  // Set when the step could not be applied and the document was left as it
  // was: the history then goes back to where it stood.
  bool* putBack = nullptr;
};

// The flag word of the kind after applying it; 0 for kinds without an
// entry.
int32_t Apply(const Step& s) {
  CMangaEngine& e = s.e;
  const TUndoData& r = s.r;
  CMangaLayer* layer = e.LayerAt(r.param1);
  switch (r.type) {
    case undoSelectRect:
      ApplySelect(e, r);
      return kUpdateUndoSelect;
    case undoLayer:
      if (!layer) return 0;
      RestoreLayer(e, layer, r.layer.get());
      SetActiveAgain(e);
      return kUpdateUndoLayer;
    case undoLayerAdd:
    case undoLayerDelete: {
      // An added layer goes when undone; a deleted one comes back.
      const bool removeIt = (r.type == undoLayerAdd) == s.undo;
      if (removeIt) {
        Remove(e, r.param1);
        // A layer added into an open folder went below it: the layer
        // active before is not always the one under the removed place.
        if (r.type == undoLayerAdd && e.Layers().valid(r.param2)) e.SetActive(r.param2);
        // A delete redone leaves the layer above active, as the delete did.
        if (r.type == undoLayerDelete && e.LayerNum() > 0) e.SetActive(std::min(r.param1, e.LayerNum() - 1));
      } else if (Recreate(e, r.param1, r.layer.get())) {
        // Also at the top of the table, where no move made it current.
        e.SetActive(r.param1);
      }
      SetActiveAgain(e);
      return kUpdateUndoLayer;
    }
    case undoLayerInsert: {
      const int from = s.undo ? r.param1 : r.param2;
      const int to = s.undo ? r.param2 : r.param1;
      if (!e.Layers().valid(from) || !e.Layers().valid(to) || int(r.list.size()) != e.LayerNum()) return 0;
      e.Layers().insert(to, from);
      SetParents(e, r.list);
      SetActiveAgain(e);
      return kUpdateUndoLayerOrder;
    }
    case undoLayerInserts: {
      // The moved layer or folder stays active at its old place: the
      // index alone would name one of the folder's members or a neighbour.
      const CMangaLayer* active = e.ActiveLayer();
      const int activeId = active ? active->ID() : -1;
      if (!r.list2.empty() && !Reorder(e, r.list2)) return 0;
      SetParents(e, r.list);
      if (e.FindLayerByID(activeId))
        e.SetActiveByID(activeId);
      else
        SetActiveAgain(e);
      return kUpdateUndoLayerOrder;
    }
    case undoLayerSelect: {
      if (!layer) return 0;
      RestoreLayer(e, layer, r.layer.get());
      if (CMangaSelect* select = e.ActiveSelect(); select && r.packed8) {
        r.packed8->Deflate(select->Mask());
        select->Ants().GetRegion(select->Mask());
        select->OnUpdate();
      }
      SetActiveAgain(e);
      return kUpdateUndoLayer;
    }
    case undoLayerProp:
      if (!layer) return 0;
      layer->SetProp(r.layerProp);
      layer->SetHalftone();
      layer->OnUpdate();
      return kUpdateUndoLayer;
    case undoLayerMerge:
      if (s.undo) {
        CMangaLayer* lower = e.LayerAt(r.param2);
        if (!lower) return 0;
        RestoreLayer(e, lower, r.layer2.get());
        if (Recreate(e, r.param1, r.layer.get())) e.SetActive(r.param1);
      } else if (!e.CombineLower(r.param1)) {
        // Short of memory the merge left both layers as they were: the step
        // stays to be redone, or its undo would add a second upper layer.
        if (s.putBack) *s.putBack = true;
        ShowNoMemory(e.Width(), e.Height());
      }
      return kUpdateUndoLayerOrder;
    case undoLayerMove: {
      if (!layer) return 0;
      const int sign = s.undo ? -1 : 1;
      layer->Move(sign * r.param2, sign * r.param3);
      // The steps before and after this one are recorded where the image
      // lay then, which a move by the distance need not give back.
      if (r.rect.w > 0 && r.rect.h > 0 && layer->TypeBitmap())
        layer->Place(r.rect.x, r.rect.y, r.rect.w, r.rect.h);
      CMangaAfter::LayerEdit(s.view, layer);
      return kUpdateUndoPixels;
    }
    case undoLayerMovePart:
    case undoLayerMovePartCopy: {
      if (!layer) return 0;
      switch (layer->Type()) {
        case layerType1: PutPart(layer->Image1(), r.image1.get(), r.rect); break;
        case layerType8: PutPart(layer->Image8(), r.image8.get(), r.rect); break;
        case layerType32: PutPart(layer->Image32(), r.image32.get(), r.rect); break;
        default: break;
      }
      if (r.type == undoLayerMovePart && r.select) {
        if (CMangaSelect* first = e.SelectAt(0); first && first->Mask().Copy(*r.select)) {
          first->SetShapeState(r.selectType);
          const NRECT a = first->Mask().AllocatedRect();
          first->OnUpdateNew(a.x, a.y, a.w, a.h);
          first->Ants().GetRegion(first->Mask());
        }
      }
      NRECT area = r.rect;
      area.Align(128);
      CMangaAfter::LayerEdit(s.view, layer, area);
      return kUpdateUndoPixels;
    }
    case undoLayerMoveMany: {
      // Offsets per layer when the record has them, else one for all; then
      // the place of each layer (x, y, width, height) when it has those.
      const size_t count = r.list.size();
      const bool each = r.list2.size() >= 2 * count;
      const bool placed = r.list2.size() == 6 * count;
      const int sign = s.undo ? -1 : 1;
      size_t at = 0;  // the next layer's object coordinates in r.points
      for (size_t n = 0; n < count; ++n) {
        const int i = r.list[n];
        const int dx = sign * (each ? r.list2[2 * n] : r.param2);
        const int dy = sign * (each ? r.list2[2 * n + 1] : r.param3);
        CMangaLayer* moved = e.LayerAt(i);
        if (!moved) continue;
        if (r.layer && i == r.param1) {
          RestoreLayer(e, moved, r.layer.get());
        } else if (moved->Type() == layerTypeVector) {
          const std::vector<int> all = AllObjects(*moved);
          const size_t taken = TurnableCoordinates(*moved, all).size();
          std::vector<CVector2<double>> kept;
          if (placed && r.points.size() - at >= taken)
            kept.assign(r.points.begin() + std::ptrdiff_t(at), r.points.begin() + std::ptrdiff_t(at + taken));
          if (PutMovedObjects(*moved, all, kept, dx, dy)) at += taken;
        } else if (moved->Type() != layerTypeFolder) {
          moved->Move(dx, dy);
          // The steps before and after this one are recorded where the
          // image lay then, which a move by the distance need not give back.
          const int* place = placed ? &r.list2[2 * count + 4 * n] : nullptr;
          if (place && place[2] > 0 && place[3] > 0 && moved->TypeBitmap())
            moved->Place(place[0], place[1], place[2], place[3]);
        }
        CMangaAfter::LayerEdit(s.view, moved, i == e.ActiveIndex());
      }
      return kUpdateUndoLayerMoves;
    }
    case undoLayer2: {
      CMangaLayer* second = e.LayerAt(r.param2);
      if (!layer || !second) return 0;
      RestoreLayer(e, layer, r.layer.get());
      RestoreLayer(e, second, r.layer2.get());
      SetActiveAgain(e);
      return kUpdateUndoLayer;
    }
    case undoGroup:
      for (size_t i = 0; i < r.list.size(); ++i)
        if (CMangaLayer* grouped = e.LayerAt(int(i))) grouped->SetGroup(r.list[i]);
      return kUpdateUndoGroups;
    default:
      break;
  }
  if (r.type >= undoVector && r.type <= undoVectorRotates) {
    if (!layer || layer->Type() != layerTypeVector) return 0;
    CMangaLayer::VectorList& objects = layer->Vectors();
    CMangaVector* object = objects.at(r.param2);
    switch (r.type) {
      case undoVector:
        if (!object || !r.vector) return 0;
        object->Copy(r.vector.get(), &e);
        RefreshObject(object);
        layer->OnUpdate();
        return kUpdateUndoVector;
      case undoVectorAdd:
      case undoVectorDelete: {
        const bool removeIt = (r.type == undoVectorAdd) == s.undo;
        if (removeIt) {
          if (!object) return 0;
          // Removed as the delete command removes it, from the place it
          // made current, so that a redone delete selects what the delete
          // did.
          objects.objects.set_current(r.param2);
          objects.flags.set_current(r.param2);
          objects.flags.erase(r.param2);
          objects.objects.erase(r.param2);
          objects.select_adjust();
          if (r.type == undoVectorAdd && !r.list.empty()) {
            TVectorSelection{r.list, r.param3}.Restore(*layer);
          } else if (r.type == undoVectorAdd && objects.count() > 0 && objects.objects.valid(r.param2 - 1)) {
            SelectOnly(objects, r.param2 - 1);
          }
        } else {
          if (!r.vector || r.param2 < 0 || r.param2 > objects.count()) return 0;
          CMangaVector* added = objects.add(r.param2);
          if (!added) return 0;
          added->Copy(r.vector.get(), &e);
        }
        layer->OnUpdate();
        layer->Edit();
        return kUpdateUndoVectorCount;
      }
      case undoVectorProp:
        if (!object) return 0;
        object->prop = r.vectorProp;
        RefreshObject(object);
        layer->OnUpdate();
        return kUpdateUndoVector;
      case undoVectorInsert: {
        const int from = s.undo ? r.param2 : r.param3;
        const int to = s.undo ? r.param3 : r.param2;
        if (!objects.objects.valid(from) || !objects.objects.valid(to)) return 0;
        objects.flags.insert(to, from);
        objects.objects.insert(to, from);
        SelectOnly(objects, to);
        layer->OnUpdate();
        layer->Edit();
        return kUpdateUndoVector;
      }
      case undoVectorMoves: {
        const int sign = s.undo ? -1 : 1;
        const int dx = TruncToInt32(r.values[0]), dy = TruncToInt32(r.values[1]);
        PutMovedObjects(*layer, r.list, r.points, sign * dx, sign * dy);
        SelectKeepingCurrent(*layer, r.list);
        layer->OnUpdate();
        return kUpdateUndoVector;
      }
      default: {  // undoVectorRotates
        // The step keeps the coordinates on its side of the turn; a turn by
        // the opposite angle only where they do not fit.
        const bool exact = PutTurnableCoordinates(*layer, r.list, r.points);
        const double angle = s.undo ? -r.values[0] : r.values[0];
        for (int i : r.list)
          if (CMangaVector* turned = objects.at(i)) {
            if (!exact) turned->AddRoting(angle, r.values[1], r.values[2]);
            turned->UpdateThumb();
          }
        SelectKeepingCurrent(*layer, r.list);
        layer->OnUpdate();
        return kUpdateUndoVector;
      }
    }
  }
  switch (r.type) {
    case undoRotate: {
      const int code = RotateCode(r.rotType, s.undo);
      if (code < 0) return 0;
      // Held for the turn: another edit must not enter while the progress
      // window pumps messages.
      CEventLockScope lock;
      // A layer that cannot be turned for want of memory would leave the
      // document half turned: it is put back from a pack taken first. The
      // progress ends before that, so the putting back has the memory the
      // turn held.
      const bool turned = ChangedOrPutBack(e, [&] {
                            BeforeProgress(false);
                            const bool all = e.Rotate(code, MangaCallback());
                            AfterProgress();
                            return all;
                          }) != nullptr;
      if (!turned) {
        if (s.putBack) *s.putBack = true;
        ShowNoMemory(e.Width(), e.Height());
      }
      return kUpdateUndoRotate;
    }
    case undoCore: {
      if (!r.engine) return 0;
      const int w = e.Width(), h = e.Height();
      r.engine->Deflate(e);
      e.Edit();
      if ((e.Width() != w || e.Height() != h) && s.view) s.view->SetViewCenter();
      return kUpdateUndoDocument;
    }
    case undoRange:
      if (!r.engine) return 0;
      r.engine->DeflateRange(e, r.param1);
      return kUpdateUndoLayerRun;
    case undoDpi:
      e.SetDpi(r.param1);
      e.AfterDpiChanged();
      return kUpdateUndoDpi;
    case undoBG:
      e.SetCheckerBG(r.param1 == 1);
      e.SetBGColor(TBpp32{uint8_t(r.param4), uint8_t(r.param3), uint8_t(r.param2), 255});
      return kUpdateUndoBackground;
    default:
      break;
  }
  if (r.type >= undoMatAdd && r.type <= undoMatInsert) {
    if (!layer || layer->Type() == layerTypeVector || layer->Type() == layerTypeText ||
        layer->Type() == layerTypeFolder)
      return 0;
    CMangaLayerOverlay& materials = layer->Materials();
    auto& table = materials.Materials();
    switch (r.type) {
      case undoMatAdd:
      case undoMatDelete: {
        const bool removeIt = (r.type == undoMatAdd) == s.undo;
        if (removeIt) {
          if (!table.objects.valid(r.param2)) return 0;
          RemoveMaterial(materials, r.param2);
        } else if (r.type == undoMatAdd) {
          if (!materials.CanAddMaterial()) return 0;
          if (table.objects.valid(r.param2)) SelectOnly(table, r.param2);
          AddMaterial(materials, r, -1);
        } else {
          if (!materials.CanAddMaterial() || r.param2 < 0 || r.param2 > table.count()) return 0;
          AddMaterial(materials, r, r.param2);
        }
        break;
      }
      case undoMatMove: {
        if (table.objects.valid(r.param2)) SelectOnly(table, r.param2);
        CMangaLayerOverlayData* m = table.at(table.current());
        if (!m) return 0;
        if (r.param3 == CMangaLayerOverlayData::kindImage)
          m->SetImagePos(r.values[0], r.values[1], r.values[2], r.values[3], r.values[4]);
        else if (r.param3 == CMangaLayerOverlayData::kindFrameRect)
          m->SetFrameRectPos(r.values[0], r.values[1], r.values[2], r.values[3], TruncToInt32(r.values[4]));
        else
          m->SetFramePolyPos(r.points, TruncToInt32(r.values[0]));
        if (r.param3 != CMangaLayerOverlayData::kindImage) m->color = Bpp32(uint32_t(r.color));
        materials.Update();
        return kUpdateUndoMaterialPlace;
      }
      default: {  // undoMatInsert
        const int from = s.undo ? r.param3 : r.param2;
        const int to = s.undo ? r.param2 : r.param3;
        if (!table.objects.valid(from) || !table.objects.valid(to)) return 0;
        table.flags.insert(to, from);
        table.objects.insert(to, from);
        SelectOnly(table, to);
        break;
      }
    }
    materials.Update();
    return kUpdateUndoMaterials;
  }
  return 0;
}

// Rectangle steps restore the pixels and redraw only their area.
int32_t ApplyRect(CMangaEngine& e, CMangaView* view, platform::ImageDisplay* window, const TUndoData& r) {
  CMangaLayer* layer = e.LayerAt(r.param1);
  if (layer) {
    if (r.type == undoRect32 && r.packed32) r.packed32->Deflate(layer->Image32());
    if (r.type == undoRect8 && r.packed8) r.packed8->Deflate(layer->Image8());
    if (r.type == undoRect1 && r.packed1) r.packed1->Deflate(layer->Image1());
    // The pixels may belong to a neighbouring frame the onion skin shows.
    e.Animation().Follow(e.ActiveIndex());
    NRECT area = r.rect;
    area.Align(128);
    CMangaAfter::LayerEdit(view, layer, area);
    if (view) {
      CUpdateViewState state = CUpdateViewState::Default();
      view->UpdateViewPart(window, area.x + layer->OffsetX(), area.y + layer->OffsetY(), area.w, area.h, state);
    }
  }
  e.InitCutState();
  return layer ? kUpdateUndoPixels : 0;
}

}  // namespace

int32_t UndoRedoAct(int mode, platform::ImageDisplay* window, CMangaEngine* engine, CMangaView* view,
                    CMangaUndo* undo, int* kind) {
  if (kind) *kind = -1;
  if (!engine || !undo || (!undo->CanUndo() && !undo->CanRedo())) return 0;
  CWaitCursorScope wait;
  const bool undoing = mode == undoModeUndo;
  const TUndoData* record = undoing ? undo->PopUndo(*engine) : mode == undoModeRedo ? undo->PopRedo(*engine) : nullptr;
  engine->BrushDensityA().Clear();
  engine->BrushDensityB().Clear();
  engine->BrushColorA().Clear();
  if (!record) {
    if (view) {
      view->AddDirty();
      view->UpdateView(window);
    }
    return 0;
  }
  if (kind) *kind = record->type;
  const bool wasEdited = engine->Edited();
  // A step taken back or again changes the document as an edit does: after
  // a save the document no longer matches its file, and the close question
  // asks the history whether it came back there. A selection is not saved
  // with the document, so its steps leave the mark alone.
  if (record->type != undoSelectRect) engine->SetEdited(true);
  if (record->type == undoRect32 || record->type == undoRect8 || record->type == undoRect1)
    return ApplyRect(*engine, view, window, *record);
  bool putBack = false;
  const int32_t flags = Apply(Step{*engine, view, *record, undoing, &putBack});
  if (putBack) {
    // The document is as it was before the command: the step goes back to
    // its side of the history, so the next undo or redo tries it again.
    if (undoing)
      undo->PopRedo(*engine);
    else
      undo->PopUndo(*engine);
    engine->SetEdited(wasEdited);
  }
  engine->InitCutState();
  // Most steps make a layer active again, which renders the onion skins;
  // the others (moves, properties, vector objects on another frame) may
  // still have changed a neighbouring frame.
  engine->Animation().Follow(engine->ActiveIndex());
  if (view) {
    view->AddDirty();
    view->UpdateView(window);
  }
  return flags;
}

}  // namespace neet
