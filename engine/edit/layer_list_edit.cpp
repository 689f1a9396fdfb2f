#include "engine/edit/layer_list_edit.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/document/manga_core.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_vector.h"
#include "engine/3d/object3d.h"
#include "engine/3d/objects3d_list.h"
#include "engine/base/arith.h"
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/no_memory_message.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/mask_grow.h"
#include "engine/draw/tone_filter.h"
#include "engine/edit/change_probe.h"
#include "engine/edit/edit_hub.h"
#include "engine/edit/manga_after.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/select_edit_detail.h"
#include "engine/image/blend_ops.h"
#include "engine/image/tile_blit.h"
#include "engine/view/manga_view.h"

namespace neet {

namespace {

// Runs change(work) on a copy of the layer image and, when it succeeded and
// changed a pixel, records the image over undoRect and takes the result. A
// cancelled change (progress asks to stop), or one that changes nothing,
// leaves no step; so does one short of memory for the copy, the change or
// the step, and the out-of-memory message says why. False then.
template <class Image, class Change>
bool ChangeOnCopy(CMangaUndo* undo, Image& image, const NRECT& undoRect, int index, const char* name,
                  ProgressCallback progress, Change change) {
  Image work;
  if (!work.Copy(image) || !change(work)) {
    if (!select_detail::StopAsked(progress)) ShowNoMemory(image.Width(), image.Height());
    return false;
  }
  if (!TilesDiffer(work, image, NRECT(0, 0, image.Width(), image.Height()))) return false;
  if (undo && !undo->PushUndoRect(image, &undoRect, index, name)) {
    ShowNoMemory(undoRect.w, undoRect.h);
    return false;
  }
  // A move keeps the address the layer's reduced levels point at.
  image = std::move(work);
  return true;
}

// Grows or shrinks the drawn area of a 1- or 8-bit layer under the lock;
// every other kind is committed unchanged.
template <class Grow>
void GrowLayer(EditHub* hub, const char* name, ProgressCallback progress, Grow grow) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return;
  CEventLockScope lock;
  if (!lock.Held()) return;
  CMangaLayer* layer = document->ActiveLayer();
  if (!layer) return;
  const int index = document->ActiveIndex();
  CMangaUndo* undo = hub->Undo();
  bool changed = true;
  if (layer->Type() == layerType1) {
    CImageTile1& image = layer->Image1();
    changed = ChangeOnCopy(undo, image, NRECT(0, 0, image.Width(), image.Height()), index, name, progress, grow);
  } else if (layer->Type() == layerType8) {
    CImageTile8& image = layer->Image8();
    changed = ChangeOnCopy(undo, image, NRECT(0, 0, image.Width(), image.Height()), index, name, progress, grow);
  }
  if (changed) CMangaAfter::LayerEdit(hub->View(), layer);
}

bool IsFolder(const CMangaLayer* layer) { return layer && layer->Type() == layerTypeFolder; }

int ContentCount(const CMangaEngine& document, int i) { return int(document.BelongLayers(i).size()); }

}  // namespace

void EventLayerExtend(EditHub* hub, int pixels, ProgressCallback progress) {
  GrowLayer(hub, "Layer (Extend)", progress, [&](auto& image) { return Extend(&image, pixels, progress); });
}

void EventLayerShrink(EditHub* hub, int pixels, ProgressCallback progress) {
  GrowLayer(hub, "Layer (Shrink)", progress, [&](auto& image) { return Shrink(&image, pixels, progress); });
}

void EventLayerHomogen(EditHub* hub, uint8_t value, ProgressCallback progress) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return;
  CEventLockScope lock;
  if (!lock.Held()) return;
  CMangaLayer* layer = document->ActiveLayer();
  if (!layer) return;
  if (layer->Type() == layerType8) {
    CImageTile8& image = layer->Image8();
    CFilterInfo info;
    info.callback = progress;
    info.rect = NRECT(0, 0, image.Width(), image.Height());
    NRECT undoRect = info.rect;
    CMangaSelect* select = document->ActiveSelect();
    if (select && select->Selects()) {
      info.mask = &select->Mask();
      info.maskOffsetX = layer->OffsetX();
      info.maskOffsetY = layer->OffsetY();
      undoRect = select->SelectedArea();
      undoRect.x -= layer->OffsetX();
      undoRect.y -= layer->OffsetY();
    }
    const auto even = [&](CImageTile8& work) {
      FilterHomogen(&info, &work, value);
      return true;
    };
    // Values that are all the value already: no step, no edit mark.
    if (!ChangeOnCopy(hub->Undo(), image, undoRect, document->ActiveIndex(), "Layer (Homogenize)", progress, even)) return;
  }
  CMangaAfter::LayerEdit(hub->View(), layer);
}

int32_t EventLayerInsert(CMangaView* view, CMangaUndo* undo, int to, int from, int folderId) {
  CMangaEngine* document = view ? view->engine : nullptr;
  if (!document) return kUpdateLayerInsert;
  // Another edit (a fill, a long operation whose progress lets the window
  // through) works on the layer at its index: the stack is not reordered
  // under it.
  CEventLockScope lock;
  if (!lock.Held()) return kUpdateLayerInsert;
  CWaitCursorScope wait;
  CMangaEngine::LayerTable& table = document->Layers();
  CMangaLayer* dragged = table.at(from);
  if (!dragged) return kUpdateLayerInsert;
  if (IsFolder(dragged)) {
    CMangaLayer* below = table.at(to - 1);
    const int n = ContentCount(*document, from);
    // Dropped inside its own block, or into itself or one of its own
    // folders: the folder would become its own ancestor. Left in place.
    if (to - 1 >= from - n && to - 1 < from) return kUpdateLayerInsert;
    const CMangaLayer* f = folderId != -1 ? document->FindLayerByID(folderId) : nullptr;
    for (int depth = 0; f && depth < CMangaEngine::kMaxLayers; ++depth) {
      if (f == dragged) return kUpdateLayerInsert;
      f = document->FindLayerByID(f->ParentID());
    }
    const int parent = folderId != -1 ? folderId : below ? below->ParentID() : -1;
    // Dropped just above or just below its own block, in the folder it is
    // in: nothing moves, so no step and no edit mark.
    if ((to == from + 1 || to == from - n) && parent == dragged->ParentID()) return kUpdateLayerInsert;
    if (undo) undo->PushUndoLayerInserts(*document, "Layer (Inserts)");
    // A moved layer is a change the close must ask about.
    document->Edit();
    table.inserts(to, from - n, n + 1);
    dragged->SetParentID(parent);
    // The canvas composes from its caches: the new stacking shows only once
    // they are dropped.
    view->AddDirty();
    document->SetActive(document->ActiveIndex());
    return kUpdateLayerInsert;
  }
  if (from < to) --to;
  // Dropped where it lies and in the folder it is in: nothing moves, so no
  // step and no edit mark.
  if (to == from) {
    const CMangaLayer* under = table.at(from - 1);
    const int parent = folderId != -1 ? folderId : under ? under->ParentID() : -1;
    if (parent == dragged->ParentID()) return kUpdateLayerInsert;
  }
  if (undo) undo->PushUndoLayerInsert(*document, to, from, "Layer (Insert)");
  document->Edit();
  table.insert(to, from);
  if (CMangaLayer* active = document->ActiveLayer()) {
    const CMangaLayer* under = table.at(document->ActiveIndex() - 1);
    active->SetParentID(folderId != -1 ? folderId : under ? under->ParentID() : -1);
  }
  view->AddDirty();
  document->SetActive(document->ActiveIndex());
  return kUpdateLayerInsert;
}

void EventLayerInsertUpper(CMangaView* view, CMangaUndo* undo) {
  CMangaEngine* document = view ? view->engine : nullptr;
  if (!document || document->LayerNum() < 2) return;
  CEventLockScope lock;
  if (!lock.Held()) return;
  CMangaEngine::LayerTable& table = document->Layers();
  const int m = document->ActiveIndex();
  CMangaLayer* a = table.at(m);
  CMangaLayer* b = table.at(m + 1);
  if (!a || !b) return;
  if (undo) undo->PushUndoLayerInserts(*document, "Layer (Inserts)");
  document->Edit();
  int now = m;
  if (IsFolder(a)) {
    const int n = ContentCount(*document, m);
    if (IsFolder(b) || a->ParentID() == b->ParentID()) {
      table.inserts(m + 2, m - n, n + 1);
      now = m + 1;
      a->SetParentID(b->ParentID());
    } else {
      a->SetParentID(b->ParentID());
    }
  } else if (IsFolder(b)) {
    if (a->ParentID() == b->ID()) {
      a->SetParentID(b->ParentID());
      table.insert(m + 1, m);
      now = m + 1;
    } else {
      a->SetParentID(b->ID());
    }
  } else if (a->ParentID() == b->ParentID()) {
    table.insert(m + 1, m);
    now = m + 1;
  } else {
    a->SetParentID(b->ParentID());
  }
  document->SetActive(now);
}

void EventLayerInsertLower(CMangaView* view, CMangaUndo* undo) {
  CMangaEngine* document = view ? view->engine : nullptr;
  if (!document || document->LayerNum() < 2) return;
  CEventLockScope lock;
  if (!lock.Held()) return;
  CMangaEngine::LayerTable& table = document->Layers();
  const int m = document->ActiveIndex();
  CMangaLayer* a = table.at(m);
  if (!a) return;
  if (m == 0) {
    if (a->ParentID() == -1) return;
    if (undo) undo->PushUndoLayerInserts(*document, "Layer (Inserts)");
    document->Edit();
    if (const CMangaLayer* folder = document->FindLayerByID(a->ParentID())) a->SetParentID(folder->ParentID());
    return;
  }
  if (undo) undo->PushUndoLayerInserts(*document, "Layer (Inserts)");
  document->Edit();
  int now = m;
  if (IsFolder(a)) {
    const int n = ContentCount(*document, m);
    const int k = n + 1;
    if (m - k < 0) {
      if (const CMangaLayer* folder = document->FindLayerByID(a->ParentID())) a->SetParentID(folder->ParentID());
    } else {
      const CMangaLayer* c = table.at(m - k);
      const int parent = IsFolder(c) ? c->ID() : c->ParentID();
      table.inserts(m - k, m - n, n + 1);
      now = m - 1;
      a->SetParentID(parent);
    }
  } else {
    CMangaLayer* b = table.at(m - 1);
    if (IsFolder(b)) {
      a->SetParentID(b->ID());
      table.insert(m - 1, m);
      now = m - 1;
    } else if (a->ParentID() == b->ParentID()) {
      table.insert(m - 1, m);
      now = m - 1;
    } else {
      a->SetParentID(b->ParentID());
    }
  }
  document->SetActive(now);
}

void EventLayerDuplicate(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document || !document->CanDuplicateLayer()) return;
  // Copying a layer another edit is still changing would copy it half done.
  CEventLockScope lock;
  if (!lock.Held()) return;
  CWaitCursorScope wait;
  CMangaUndo* undo = hub->Undo();
  const CMangaLayer* source = document->ActiveLayer();
  const int64_t w = source ? source->Width() : 0, h = source ? source->Height() : 0;
  const int count = document->LayerNum();
  if (document->SimpleDuplicate()) {
    int index = -1;
    if (document->AddLayerCopy(&index)) {
      const int j = document->ActiveIndex();
      if (undo) undo->PushUndoLayerAdd(j, "Layer (Copy)");
      document->SetActive(j);
    }
  } else {
    // Recorded only once the copies are made.
    std::unique_ptr<CMangaEnginePacked> before = undo ? PackEngine(*document) : nullptr;
    int index = -1;
    document->AddLayerCopy(&index);
    if (undo && document->LayerNum() != count) undo->PushUndoCore(std::move(before), "Folder (Copy)");
  }
  // The room was checked above: no copy means the memory ran out, and the
  // document is as it was.
  if (document->LayerNum() == count) {
    ShowNoMemory(w, h);
    return;
  }
  document->Edit();
}

void EventLayerRemove(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document || !document->CanRemoveLayer()) return;
  // Another edit may be drawing into this very layer: it is not deleted
  // under it.
  CEventLockScope lock;
  if (!lock.Held()) return;
  CWaitCursorScope wait;
  const int index = document->ActiveIndex();
  CMangaLayer* layer = document->ActiveLayer();
  if (!layer) return;
  // Without a copy to undo from, the deleted layers would be gone for good:
  // no memory for it, no delete.
  if (CMangaUndo* undo = hub->Undo()) {
    if (IsFolder(layer)) {
      std::unique_ptr<CMangaEnginePacked> before = PackEngine(*document);
      if (!before) {
        ShowNoMemory(document->Width(), document->Height());
        return;
      }
      undo->PushUndoCore(std::move(before), "Layer (Deletes)");
    } else {
      std::unique_ptr<CMangaLayerPacked> before = PackLayer(*layer);
      if (!before) {
        ShowNoMemory(layer->Width(), layer->Height());
        return;
      }
      undo->PushUndoLayerDelete(std::move(before), index, "Layer (Delete)");
    }
  }
  document->Edit();
  document->RemoveLayer(index);
}

namespace {

// A 3D scene of a stage and a box, 640 × 480, centred on the image point
// under the centre of the view (kept on the canvas).
void AddSceneObject(EditHub* hub, CMangaLayer* layer) {
  CMangaEngine* document = hub->Document();
  CMangaVector* object = document->AddVector(layer, 0);
  if (!object) return;
  object->Set3D(L"3D");
  if (!object->objects3D) return;
  CObjects3DList& list = *object->objects3D;
  if (CObject3D* stage = list.Add(nullptr)) {
    stage->name = L"Stage";
    stage->SetPlaneXZ(364, 273, 1, 1);
    stage->color = CObject3D::ColorStage();
    stage->color.a = 255;
    stage->divlong = 4;
    stage->divshort = 3;
    stage->SetBottom(0);
    stage->stage = true;
  }
  if (CObject3D* box = list.Add(nullptr)) {
    box->name = L"Box1";
    box->SetBox(100, 100, 100);
    box->color = CObject3D::ColorDefault();
    box->color.a = 255;
    box->SetBottom(0);
  }
  double px = 0, py = 0;
  if (CMangaView* view = hub->View(); view && view->info)
    view->info->ClientToImage(view->clientW / 2, view->clientH / 2, px, py);
  const int x = std::min(document->Width(), std::max(0, TruncToInt32(px))) - 320;
  const int y = std::min(document->Height(), std::max(0, TruncToInt32(py))) - 240;
  object->rect = NRECT(x, y, 640, 480);
}

}  // namespace

void EventLayerMergeDown(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return;
  const int m = document->ActiveIndex();
  CMangaLayer* upper = document->LayerAt(m);
  CMangaLayer* lower = document->LayerAt(m - 1);
  // Pairs that cannot be merged would lose the upper layer: refused, with
  // no undo step.
  if (!upper || !lower || !document->CanCombineLayer()) return;
  // Nor while another edit works on either of them.
  CEventLockScope lock;
  if (!lock.Held()) return;
  CWaitCursorScope wait;
  if (!MergeDownRecorded(*document, hub->Undo(), m, "Merge Down")) return;
  if (CMangaView* view = hub->View()) view->AddDirty();
}

// The step is taken from the pair packed before the merge and recorded only
// once the merge took: a step recorded for a merge that ran short would
// bring a second copy of the upper layer back on undo.
bool MergeDownRecorded(CMangaEngine& document, CMangaUndo* undo, int i, const std::string& name) {
  const CMangaLayer* upper = document.LayerAt(i);
  const CMangaLayer* lower = document.LayerAt(i - 1);
  if (!upper || !lower) return false;
  std::unique_ptr<CMangaLayerPacked> upperPacked = undo ? PackLayer(*upper) : nullptr;
  std::unique_ptr<CMangaLayerPacked> lowerPacked = undo ? PackLayer(*lower) : nullptr;
  if ((undo && (!upperPacked || !lowerPacked)) || !document.CombineLower(i)) {
    ShowNoMemory(document.Width(), document.Height());
    return false;
  }
  if (undo) undo->PushUndoLayerMerge(std::move(upperPacked), i, std::move(lowerPacked), i - 1, name);
  return true;
}

void EventLayerMergeFolder(EditHub* hub) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document || !document->CanCombineFolder()) return;
  // Another edit (a fill, a long operation whose progress lets the menus
  // through) works on these layers: the folder is not flattened under it.
  CEventLockScope lock;
  if (!lock.Held()) return;
  CWaitCursorScope wait;
  // Recorded only once it took: a folder that could not be flattened for
  // want of memory stays as it was, with no step.
  CMangaUndo* undo = hub->Undo();
  std::unique_ptr<CMangaEnginePacked> before = undo ? PackEngine(*document) : nullptr;
  if ((undo && !before) || !document->CombineFolder()) {
    ShowNoMemory(document->Width(), document->Height());
    return;
  }
  if (undo) undo->PushUndoCore(std::move(before), "Merge Folder");
}

namespace {

template <class Convert>
bool ConvertActive(EditHub* hub, TLayerType to, const char* name, Convert convert) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  CMangaLayer* layer = document ? document->ActiveLayer() : nullptr;
  // A layer of that depth already is left as it is, with no step.
  if (!layer || layer->Type() == to) return false;
  CWaitCursorScope wait;
  // Recorded only once it took: a conversion that ran out of memory leaves
  // the layer as it was, with no step.
  CMangaUndo* undo = hub->Undo();
  std::unique_ptr<CMangaLayerPacked> before = undo ? PackLayer(*layer) : nullptr;
  if (!undo || before) convert(*document, layer);
  if (layer->Type() != to) {
    ShowNoMemory(document->Width(), document->Height());
    return false;
  }
  if (undo) undo->PushUndoLayer(std::move(before), document->ActiveIndex(), name);
  document->Edit();
  return true;
}

}  // namespace

bool EventLayerConvert1(EditHub* hub) {
  return ConvertActive(hub, layerType1, "Layer (to 1bpp)",
                [](CMangaEngine& d, CMangaLayer* l) { d.ConvertLayerTo1bpp(l, nullptr); });
}

bool EventLayerConvert8(EditHub* hub, bool useColour) {
  return ConvertActive(hub, layerType8, "Layer (to 8bpp)",
                [&](CMangaEngine& d, CMangaLayer* l) { d.ConvertLayerTo8bpp(l, useColour, nullptr); });
}

bool EventLayerConvert32(EditHub* hub) {
  return ConvertActive(hub, layerType32, "Layer (to 32bpp)",
                [](CMangaEngine& d, CMangaLayer* l) { d.ConvertLayerTo32bpp(l, nullptr); });
}

void JoinClippingGroup(CMangaEngine& document, int index) {
  CMangaLayer* layer = document.LayerAt(index);
  const CMangaLayer* above = document.LayerAt(index + 1);
  // Put under layers clipped to the one below, it must clip too, or they
  // would clip to the new, empty layer and vanish. Into an open folder it
  // lands below the folder, and a clipped layer of another folder (or the
  // folder itself) above it clips to a base it does not share.
  if (layer && above && above->Clipping() && above->ParentID() == layer->ParentID()) layer->SetClipping(true);
}

void EventLayerAdd(EditHub* hub, int32_t kind) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document) return;
  // A new layer shifts the indices another edit in progress works by.
  CEventLockScope lock;
  if (!lock.Held()) return;
  const int before = document->ActiveIndex();
  int index = -1;
  CMangaLayer* layer = nullptr;
  const char* name = nullptr;
  switch (kind) {
    case layerAddFolder: layer = document->AddLayerFolder(&index, true), name = "Layer Add (Folder)"; break;
    case layerAdd1: layer = document->AddLayer1(&index, true), name = "Layer Add (1bpp)"; break;
    case layerAdd8: layer = document->AddLayer8(&index, true), name = "Layer Add (8bpp)"; break;
    case layerAdd32: layer = document->AddLayer32(&index, true, false), name = "Layer Add (32bpp)"; break;
    case layerAddVector: layer = document->AddLayerVector(&index, true), name = "Layer Add (Vector)"; break;
    case layerAddText: layer = document->AddLayerText(&index, true), name = "Layer Add (Text)"; break;
    case layerAdd3D: layer = document->AddLayerVector(&index, true), name = "Layer Add (3D)"; break;
    default: return;
  }
  if (!layer) return;
  if (kind == layerAdd3D) AddSceneObject(hub, layer);
  const int j = document->ActiveIndex();
  JoinClippingGroup(*document, j);
  CWaitCursorScope wait;
  if (CMangaUndo* undo = hub->Undo()) undo->PushUndoLayerAdd(j, name, before);
  document->SetActive(j);
  document->Edit();
}

namespace {

template <class Flat>
CMangaLayer* AddLayerOfDepth(CMangaEngine& document, int* index);
template <>
CMangaLayer* AddLayerOfDepth<CImage32>(CMangaEngine& document, int* index) {
  return document.AddLayer32(index, true, false);
}
template <>
CMangaLayer* AddLayerOfDepth<CImage8>(CMangaEngine& document, int* index) {
  return document.AddLayer8(index, true);
}
template <>
CMangaLayer* AddLayerOfDepth<CImage1>(CMangaEngine& document, int* index) {
  return document.AddLayer1(index, true);
}

CImageTile32& ImageOfDepth(CMangaLayer& layer, const CImage32*) { return layer.Image32(); }
CImageTile8& ImageOfDepth(CMangaLayer& layer, const CImage8*) { return layer.Image8(); }
CImageTile1& ImageOfDepth(CMangaLayer& layer, const CImage1*) { return layer.Image1(); }

bool SetImage(CMangaVector* object, const CImage32& image) { return object->SetImg32(&image, vectorTypeImage); }
bool SetImage(CMangaVector* object, const CImage8& image) { return object->SetImg8(&image, vectorTypeImage); }
bool SetImage(CMangaVector* object, const CImage1& image) {
  CImageTile1 tiles;
  return tiles.Copy(&image) && object->SetImg1(tiles, vectorTypeImage);
}

// The image as an image object of the active vector layer.
template <class Flat>
void AddImageObject(EditHub* hub, const Flat& image, int x, int y, const std::string& name) {
  CMangaEngine* document = hub->Document();
  CMangaLayer* layer = document->ActiveLayer();
  const int at = layer->VectorAddIndex();
  const TVectorSelection before = TVectorSelection::Of(*layer);
  CMangaVector* object = document->AddVector(layer, at);
  if (!object) return;
  // A picture stored in part would be a damaged object: the layer goes back
  // to how it was, and the user learns why.
  if (!SetImage(object, image)) {
    layer->VectorDelete({object});
    before.Restore(*layer);
    ShowNoMemoryBytes(double(image.Width()) * image.Height() * sizeof(typename Flat::Pixel));
    return;
  }
  if (CMangaUndo* undo = hub->Undo()) undo->PushUndoVectorAdd(document->ActiveIndex(), at, name, before);
  object->prop.name = S(TMangaString(24));
  object->SetOffset(x, y);
  object->prop.dpi = document->Dpi();
  // The new object is drawn, and the document marked, so closing asks.
  CMangaAfter::VectorEdit(hub, layer, object);
}

template <class Flat>
int32_t AddImage(EditHub* hub, const Flat& image, int x, int y, const std::string& name) {
  CMangaEngine* document = hub ? hub->Document() : nullptr;
  if (!document || !document->ActiveLayer()) return 0;
  CWaitCursorScope wait;
  if (document->ActiveLayer()->Type() == layerTypeVector) {
    AddImageObject(hub, image, x, y, name);
    return 0;
  }
  const int before = document->ActiveIndex();
  int index = -1;
  if (!document->CanAddLayer()) {
    ShowLayerLimit();
    return 0;
  }
  CMangaLayer* layer = AddLayerOfDepth<Flat>(*document, &index);
  if (!layer) return 0;
  JoinClippingGroup(*document, document->ActiveIndex());
  auto& target = ImageOfDepth(*layer, &image);
  // A part left of or above the canvas is kept: the image goes in at the
  // layer's origin and the layer then moves by the overhang, which puts its
  // origin on the tile grid at a negative offset as every move does.
  const int shiftX = std::min(x, 0), shiftY = std::min(y, 0);
  const int64_t px = int64_t(x) - shiftX, py = int64_t(y) - shiftY;
  const int w = std::max(target.Width(), int(std::min<int64_t>(int64_t(image.Width()) + px, INT32_MAX)));
  const int h = std::max(target.Height(), int(std::min<int64_t>(int64_t(image.Height()) + py, INT32_MAX)));
  if ((w != target.Width() || h != target.Height()) && !layer->InitializeOnMove(w, h)) {
    // An empty layer the picture never reached would stay behind: the
    // document goes back to how it was, and the user learns why.
    document->RemoveLayer(document->ActiveIndex());
    document->SetActive(before);
    using Tiles = std::remove_reference_t<decltype(target)>;
    ShowNoMemoryBytes(double(w) * double(h) * double(Tiles::kTileBytes) / (Tiles::kTileSize * Tiles::kTileSize));
    return 0;
  }
  if (CMangaUndo* undo = hub->Undo()) undo->PushUndoLayerAdd(document->ActiveIndex(), name, before);
  document->OnLayerResize(layer);
  CBltInfo<typename Flat::Pixel> info;
  info.type = bltCopy;
  BltT(&info, target, int(px), int(py), &image, 0, 0, image.Width(), image.Height());
  if (shiftX != 0 || shiftY != 0) layer->Move(shiftX, shiftY);
  CMangaAfter::LayerEdit(hub->View(), layer);
  return 0;
}

// Japanese, English, Simplified Chinese.
constexpr TMessageRow kLayerLimitTexts[] = {
    {0,
     {L"レイヤー数が上限に達しているため、追加できません",
      L"Nothing was added: the document already has the most layers it can hold.",
      L"图层数量已达上限，无法添加"}},
    {1,
     {L"ファイルのレイヤーをすべて追加するとレイヤー数が上限（1024）を超えるため、追加できません",
      L"Nothing was added: the document cannot hold all the layers of the file (1024 at most).",
      L"添加文件的全部图层将超过图层数量上限（1024），无法添加"}},
};

}  // namespace

void ShowLayerLimit(bool fileLayers) {
  ShowDialog(nullptr, MessageText(kLayerLimitTexts, fileLayers ? 1 : 0, SLocale()), DT_EXCLAMATION, DB_OK);
}

int32_t EventAddImage(EditHub* hub, const CImage32& image, int x, int y, const std::string& name) {
  return AddImage(hub, image, x, y, name);
}

int32_t EventAddImage(EditHub* hub, const CImage8& image, int x, int y, const std::string& name) {
  return AddImage(hub, image, x, y, name);
}

int32_t EventAddImage(EditHub* hub, const CImage1& image, int x, int y, const std::string& name) {
  return AddImage(hub, image, x, y, name);
}

}  // namespace neet
