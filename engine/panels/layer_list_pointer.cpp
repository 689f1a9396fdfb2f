// Pointer handling of the layer list: regions of a row, presses with their
// modifier keys, the visibility sweep, the reorder drag and its drop, and
// the double click.
#include <algorithm>
#include <cstdlib>

#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_animation.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/panels/layer_list_view.h"
#include "engine/view/manga_view.h"
#include "platform/os/virtual_keys.h"

namespace neet {

namespace {

// Parts of the press words, by what the broadcast refreshes for them.
constexpr int32_t kUpdateNothing = 0;
constexpr int32_t kUpdateCanvas = 0x100;    // the document window redraws
constexpr int32_t kUpdateRequest = 0x20;    // navigator: clipping or mask asked of the window
constexpr int32_t kUpdateActivated = 0x81;  // layer list and object window: another layer is active
// The same and the navigator: in animation mode another frame may show.
constexpr int32_t kUpdateActivatedAnimation = 0xA1;
constexpr int32_t kUpdateFolderToggled = 0x800;  // the layer window re-lays out: rows came or went

bool Ctrl() { return IsKeydown(platform::VK_CONTROL); }
bool Shift() { return IsKeydown(platform::VK_SHIFT); }
bool Alt() { return IsKeydown(platform::VK_MENU); }

bool IsFolder(const CMangaLayer* layer) { return layer && layer->Type() == layerTypeFolder; }

void Activate(CMangaEngine& doc, int i) {
  CWaitCursorScope wait;
  doc.SetActive(i);
}

}  // namespace

bool CMangaViewLayer::KeyClipping() { return Alt() && !Ctrl() && !Shift(); }
bool CMangaViewLayer::KeyMasking() { return Alt() && Shift() && !Ctrl(); }
bool CMangaViewLayer::KeyLinking() { return Shift() && !Ctrl() && !Alt(); }
bool CMangaViewLayer::KeyActiving() { return !Ctrl() && !Shift() && !Alt(); }

void CMangaViewLayer::RememberPress(CMangaView* view) {
  pressDocument_ = view ? view->engine : nullptr;
  pressLayerIds_.clear();
  if (!pressDocument_) return;
  pressLayerIds_.reserve(size_t(pressDocument_->LayerNum()));
  for (int i = 0; i < pressDocument_->LayerNum(); ++i) pressLayerIds_.push_back(pressDocument_->LayerAt(i)->ID());
}

bool CMangaViewLayer::SameAsPress(CMangaView* view) const {
  const CMangaEngine* doc = view ? view->engine : nullptr;
  if (!doc || doc != pressDocument_ || doc->LayerNum() != int(pressLayerIds_.size())) return false;
  for (int i = 0; i < doc->LayerNum(); ++i)
    if (doc->LayerAt(i)->ID() != pressLayerIds_[size_t(i)]) return false;
  return true;
}

void CMangaViewLayer::EndPress() {
  dragSource_ = -1;
  pressed_ = false;
  sweep_ = false;
  savedVisibility_.clear();
  swept_.clear();
  pressDocument_ = nullptr;
  pressLayerIds_.clear();
}

int CMangaViewLayer::CurrentRegion(CMangaView* view) const {
  const TEntries list = Entries(view);
  const int entry = EntryAtPointer(list, nullptr);
  if (entry < 0) return regionNone;
  const CMangaEngine& doc = *list.doc;
  const int i = list.Abs(entry);
  const int L = ContentEdge(doc, i);
  const int x = pointerX_;
  const int eye = L + VISIBLE_W(), link = eye + LINK_W(), folder = link + FOLDER_W();
  if (x < L) return regionIndent;
  if (x < eye) return regionVisibility;
  if (x < link) return regionLink;
  if (IsFolder(doc.LayerAt(i)) && x < folder) return regionFolder;
  return regionBody;
}

int32_t CMangaViewLayer::OnMouseDown(platform::ImageDisplay* window, CMangaView* view, int x, int y,
                                     TButtonType button, CMangaViewLayerEvent* event) {
  pressX_ = x;
  pressY_ = y;
  pressScroll_ = ScrollPos();
  pressed_ = true;
  CMangaViewLayerEvent ignored;
  if (!event) event = &ignored;
  *event = CMangaViewLayerEvent{};
  // A press starts a new gesture: nothing of an unfinished one carries on.
  dragSource_ = -1;
  sweep_ = false;
  RememberPress(view);

  if (Ctrl()) return kUpdateNothing;  // the window handles Ctrl presses itself
  if (doubleClickPending_) {
    // The press that follows a double click.
    doubleClickPending_ = false;
    pressed_ = false;
    return kUpdateNothing;
  }
  const TEntries list = Entries(view);
  const int entry = EntryAtPointer(list, nullptr);
  if (entry < 0 || button != btnLeft) {
    UpdateView(window, view);
    return kUpdateNothing;
  }

  CMangaEngine& doc = *list.doc;
  const int a = list.Abs(entry);
  CMangaLayer* layer = doc.LayerAt(a);
  if (!layer) {
    UpdateView(window, view);
    return kUpdateNothing;
  }
  const bool shift = Shift(), alt = Alt();
  int32_t flags = kUpdateNothing;
  if (alt && !shift && !layer->Masking() && (layer->Clipping() || doc.Clippable(a))) {
    *event = {a, 0};
    flags = kUpdateRequest;
  }
  if (alt && shift && !layer->Clipping() && (layer->Masking() || doc.Maskable(a))) {
    *event = {a, 1};
    flags = kUpdateRequest;
  }

  const int c = x - ContentEdge(doc, a);
  const int eyeW = VISIBLE_W(), linkW = LINK_W();
  if (c >= 0 && c < eyeW + linkW && !alt) {
    if (c >= eyeW) {
      *event = {a, 2};
      return kLayerListLinkPress;  // the window redraws after linking
    }
    if (shift) {
      for (int i = 0; i < doc.LayerNum(); ++i)
        if (i != a) doc.LayerAt(i)->SetVisible(!doc.LayerAt(i)->Visible());
    } else {
      // The sweep switches each layer it passes once, to the inverse of its
      // state now.
      const size_t count = size_t(doc.LayerNum());
      savedVisibility_.assign(count, false);
      swept_.assign(count, false);
      for (size_t i = 0; i < count; ++i) savedVisibility_[i] = doc.LayerAt(int(i))->Visible();
      swept_[size_t(a)] = true;
      sweep_ = true;
      layer->SetVisible(!layer->Visible());
    }
    // Visibility is stored with the document: either way it was edited.
    doc.Edit();
    // A member of a neighbouring frame's folder shows in its onion skin.
    doc.Animation().Follow(doc.ActiveIndex());
    view->AddDirty();
    UpdateView(window, view);
    return flags | kLayerListVisibilityPress;
  }

  // The folder toggle has no lower bound: a press in a folder row's
  // indentation, or with Alt in its columns, opens or closes it too.
  bool toggled = false;
  if (IsFolder(layer) && c - eyeW - linkW < FOLDER_W()) {
    layer->SetOpenFolder(!layer->OpenFolder());
    hovered_ = CurrentPos(view);  // the list changed under the pointer
    Activate(doc, a);
    flags |= kUpdateFolderToggled;
    toggled = true;
  }
  if (!alt && shift && !toggled) {
    *event = {a, 2};
    flags |= kLayerListLinkPress;
  }
  if (shift || alt || toggled) {
    flags |= kUpdateCanvas;
  } else {
    if (a != doc.ActiveIndex()) {
      Activate(doc, a);
      if (doc.Animation().On()) {
        view->DisposeScrollCache();
        flags |= kUpdateActivatedAnimation;
      } else {
        flags |= kUpdateActivated;
      }
    }
    dragSource_ = a;
    flags |= kUpdateCanvas;
  }
  UpdateView(window, view);
  return flags;
}

int32_t CMangaViewLayer::OnMouseMove(CMangaView* view, int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  const TEntries list = Entries(view);
  hovered_ = EntryAtPointer(list, nullptr);
  if (!sweep_ || hovered_ < 0 || !SameAsPress(view)) return kUpdateNothing;
  const int a = list.Abs(hovered_);
  if (a < 0 || size_t(a) >= swept_.size() || swept_[size_t(a)]) return kUpdateNothing;
  view->engine->LayerAt(a)->SetVisible(!savedVisibility_[size_t(a)]);
  swept_[size_t(a)] = true;
  view->engine->Animation().Follow(view->engine->ActiveIndex());
  // The canvas shows the switch only when the merged image is redrawn.
  view->AddDirty();
  return kLayerListSweepStep;
}

int CMangaViewLayer::InsertPos(CMangaView* view, bool* into) const {
  return InsertPosIn(view, Entries(view), into);
}

int CMangaViewLayer::InsertPosIn(CMangaView* view, const TEntries& list, bool* into) const {
  bool scratch = false;
  if (!into) into = &scratch;
  *into = false;
  // The drag source is an index of the document as it was at the press.
  if (dragSource_ == -1 || !SameAsPress(view)) return -1;
  const int y = pointerY_;
  if (y < 0 || y >= image_.Height()) return -1;
  // Beside the list too: a row carried off the list is let go of, so that
  // dragging it away is the way to change one's mind.
  if (pointerX_ < 0 || pointerX_ >= image_.Width()) return -1;
  const int n = list.Count();
  const int h = std::max(H(), 1);
  const int v = y + ScrollPos();
  if (v < 0) return -1;
  const int row = v / h, offset = v % h;
  if (row > n) return -1;  // row n is the empty row below the last one
  if (offset < h / 3) return n - row;
  const int p = n - row - 1;
  if (p < 0) return -1;
  if (offset <= 2 * (h / 3) && IsFolder(list.layers[size_t(p)])) *into = true;
  return p;
}

bool CMangaViewLayer::CanInsert(CMangaView* view, int target, int source, bool* blocked) const {
  bool scratch = true;
  if (!blocked) blocked = &scratch;
  *blocked = true;
  if (target == source) return false;
  // Not yet half a row. Measured over the rows: the window scrolls the list
  // under a drag held past its edge, and the pointer may then come back to
  // the height of the press over rows far from the pressed one.
  if (std::abs(pointerY_ + ScrollPos() - (pressY_ + pressScroll_)) < H() / 2) return false;
  const CMangaEngine* doc = view ? view->engine : nullptr;
  if (source != -1) {
    if (target == source + 1) {  // it would stay where it is
      *blocked = false;
      return false;
    }
    const CMangaLayer* dragged = doc ? doc->LayerAt(source) : nullptr;
    if (dragged && !IsFolder(dragged)) {
      *blocked = false;
      return true;
    }
  }
  // A folder is never dropped into itself.
  const CMangaLayer* at = doc ? doc->LayerAt(target) : nullptr;
  if (at && at->ParentID() != -1 && source != -1) {
    for (int member : doc->BelongLayers(source))
      if (doc->LayerAt(member)->ID() == at->ID()) return false;
  }
  *blocked = false;
  return true;
}

int CMangaViewLayer::DropTarget(const TEntries& list, int p, bool into, int* parent) {
  *parent = -1;
  const int t = list.Abs(p);
  // t is the layer count for a drop at the top: there is no layer t.
  const CMangaLayer* target = list.doc ? list.doc->LayerAt(t) : nullptr;
  if (!IsFolder(target)) return t;
  if (into) {
    *parent = target->ID();
    return t;
  }
  // Below a closed folder means below its hidden members too.
  if (!target->OpenFolder()) return p == 0 ? 0 : list.Abs(p - 1) + 1;
  return t;
}

int32_t CMangaViewLayer::OnMouseUp(platform::ImageDisplay*, CMangaView* view, CMangaUndo* undo, int, int,
                                   TButtonType) {
  int32_t result = kUpdateNothing;
  bool into = false;
  const TEntries list = Entries(view);
  const int p = InsertPosIn(view, list, &into);
  // The move takes the active layer: the one the press made active, unless
  // something else was made active since.
  if (p != -1 && list.doc->ActiveIndex() == dragSource_) {
    int parent = -1;
    const int t = DropTarget(list, p, into, &parent);
    bool blocked = true;
    const bool allowed = CanInsert(view, t, dragSource_, &blocked);
    if ((into || allowed) && !blocked) result = EventLayerInsert(view, undo, t, dragSource_, parent);
  }
  EndPress();
  return result;
}

int CMangaViewLayer::OnDoubleClick(platform::ImageDisplay* window, CMangaView* view) {
  doubleClickPending_ = true;
  if (CurrentRegion(view) != regionBody || Alt()) {
    // Clears the pending flag (and the press) again, so that the press the
    // window sends next is an ordinary one.
    CMangaViewLayerEvent scratch;
    OnMouseDown(window, view, pointerX_, pointerY_, btnLeft, &scratch);
    return -1;
  }
  return AbsIndex(view, CurrentPos(view));
}

}  // namespace neet
