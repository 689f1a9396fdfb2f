// Pointer handling of the object list: presses with their modifier keys,
// the visibility sweep, the reorder drag and its drop, and the double click.
#include <algorithm>

#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/manga_undo.h"
#include "engine/panels/object_list_view.h"
#include "engine/view/manga_view.h"
#include "platform/os/virtual_keys.h"

namespace neet {

namespace {

bool Ctrl() { return IsKeydown(platform::VK_CONTROL); }
bool Shift() { return IsKeydown(platform::VK_SHIFT); }

int SelectedCount(const CMangaViewObject::Objects& objects) {
  int n = 0;
  for (int i = 0; i < objects.flags.count(); ++i) n += objects.selected(i) ? 1 : 0;
  return n;
}

// i becomes the current entry of both halves where it is valid.
void MakeCurrent(CMangaViewObject::Objects& objects, int i) {
  if (objects.objects.valid(i)) objects.objects.set_current(i);
  if (objects.flags.valid(i)) objects.flags.set_current(i);
}

}  // namespace

void CMangaViewObject::RememberPress(CMangaView* view) {
  const CMangaEngine* doc = view ? view->engine : nullptr;
  const CMangaLayer* layer = doc ? doc->ActiveLayer() : nullptr;
  const Objects* objects = doc ? doc->ActiveVectors() : nullptr;
  pressDocument_ = doc;
  pressLayer_ = layer;
  pressLayerId_ = layer ? layer->ID() : -1;
  pressCount_ = objects ? objects->count() : -1;
}

bool CMangaViewObject::SameAsPress(CMangaView* view) const {
  const CMangaEngine* doc = view ? view->engine : nullptr;
  if (!doc || doc != pressDocument_) return false;
  const CMangaLayer* layer = doc->ActiveLayer();
  const Objects* objects = doc->ActiveVectors();
  return layer && layer == pressLayer_ && layer->ID() == pressLayerId_ && objects &&
         objects->count() == pressCount_;
}

void CMangaViewObject::EndDrag() {
  dragSource_ = -1;
  dragging_ = false;
  sweep_ = false;
  savedVisibility_.clear();
  swept_.clear();
}

int32_t CMangaViewObject::OnMouseDown(platform::ImageDisplay* window, CMangaView* view, int x, int y,
                                      TButtonType) {
  pressX_ = x;
  pressY_ = y;
  pressScroll_ = ScrollPos();
  pressed_ = true;
  if (swallowNextPress_) {
    swallowNextPress_ = false;
    pressed_ = false;
    return 0;
  }
  Objects* objects = ActiveObjects(view);
  if (!objects) return 0;
  // A press starts a new gesture: nothing of an unfinished one carries on.
  EndDrag();
  RememberPress(view);

  const int i = CurrentPos(objects);
  if (i < 0) {
    UpdateView(window, view);
    return 0;
  }
  CMangaEngine& doc = *view->engine;
  CMangaLayer* layer = doc.ActiveLayer();
  int32_t result = 0;
  if (pressX_ < kVisibilityWidth) {
    if (Shift()) {
      for (int k = 0; k < objects->count(); ++k)
        if (k != i) (*objects)[k]->prop.visible = !(*objects)[k]->prop.visible;
    } else {
      // The sweep switches each object it passes once, to the inverse of
      // its state now.
      const size_t count = size_t(objects->count());
      savedVisibility_.assign(count, false);
      swept_.assign(count, false);
      for (size_t k = 0; k < count; ++k) savedVisibility_[k] = (*objects)[int(k)]->prop.visible;
      swept_[size_t(i)] = true;
      sweep_ = true;
      (*objects)[i]->prop.visible = !(*objects)[i]->prop.visible;
    }
    {
      CWaitCursorScope wait;
      layer->UpdateNavi();
      view->AddDirty();
      doc.Edit();
    }
    result = kObjectListVisibilityPress;
  } else if (Ctrl()) {
    if (objects->flags.valid(i)) {
      objects->set_selected(i, !objects->selected(i));
      if (objects->selected(i)) MakeCurrent(*objects, i);
    }
    objects->select_adjust();
    result = kObjectListSelect;
  } else if (Shift()) {
    objects->select_to(i, true);
    result = kObjectListSelect;
  } else {
    // Pressing the only selected object keeps the selection, so that it can
    // be dragged; any other plain press selects just the pressed object.
    if (!(i == objects->current() && SelectedCount(*objects) < 2)) {
      objects->clear_selection();
      MakeCurrent(*objects, i);
      objects->set_selected(i, true);
      objects->select_adjust();
    }
    // A folder's lock holds the order of its layers' objects too.
    if (!doc.LayerLocked(doc.ActiveIndex())) {
      dragSource_ = i;
      dragging_ = true;
    }
    result = kObjectListPress;
  }
  UpdateView(window, view);
  return result;
}

int32_t CMangaViewObject::OnMouseMove(platform::ImageDisplay* window, CMangaView* view, int x, int y) {
  pointerX_ = x;
  pointerY_ = y;
  hoveredObject_ = -1;
  hoveredBox_[0] = hoveredBox_[1] = hoveredBox_[2] = -1;
  int32_t result = 0;
  if (Objects* objects = ActiveObjects(view)) {
    hoveredObject_ = CurrentPos(objects);
    const int h = hoveredObject_;
    if (sweep_ && h >= 0 && SameAsPress(view) && size_t(h) < swept_.size() && !swept_[size_t(h)]) {
      (*objects)[h]->prop.visible = !savedVisibility_[size_t(h)];
      swept_[size_t(h)] = true;
      // The navigator draws a vector layer from the layer's own image.
      view->engine->ActiveLayer()->UpdateNavi();
      view->AddDirty();
      result = kObjectListSweepStep;
    }
  } else if (x >= 0 && x < image_.Width() && view && view->engine) {
    SetHoveredBox(view->engine->ActiveLayer());
  }
  UpdateView(window, view);
  return result;
}

int32_t CMangaViewObject::OnMouseUp(platform::ImageDisplay* window, CMangaView* view, CMangaUndo* undo, int, int,
                                    TButtonType) {
  pressed_ = false;
  Objects* objects = ActiveObjects(view);
  if (!objects) {
    EndDrag();
    return 0;
  }
  int32_t result = 0;
  const int d = DragPos(objects);
  const int s = dragSource_;
  // Only a move that will happen gets its undo step: both indexes name
  // rows of the table the press was made on.
  if (d != -1 && s != -1 && d != s && SameAsPress(view) && objects->objects.valid(d) &&
      objects->objects.valid(s) && objects->flags.valid(d) && objects->flags.valid(s)) {
    CMangaEngine& doc = *view->engine;
    if (undo) undo->PushUndoVectorInsert(doc.LayerNum() > 0 ? doc.ActiveIndex() : -1, d, s, "Vector (Insert)");
    objects->flags.insert(d, s);
    objects->objects.insert(d, s);
    doc.ActiveLayer()->OnUpdate();
    // The order is saved with the document: closing must ask to keep it.
    doc.Edit();
    EndDrag();
    UpdateView(window, view);
    view->AddDirty();
    result = kObjectListMoved;
  }
  EndDrag();
  return result;
}

int CMangaViewObject::OnDoubleClick(platform::ImageDisplay* window, CMangaView* view) {
  swallowNextPress_ = true;
  if (pointerX_ < kVisibilityWidth) {
    // Consumes the flag again: the press that follows is an ordinary one
    // and switches the visibility a second time.
    OnMouseDown(window, view, pointerX_, pointerY_, btnLeft);
    pressed_ = false;
    return -1;
  }
  const Objects* objects = ActiveObjects(view);
  return objects ? CurrentPos(objects) : -1;
}

}  // namespace neet
