/*
 * Keeps a scene's objects in step with a parallel table of selection marks, and decides which
 * object is active and which camera is the default. New objects enter through the base table's
 * add, while SelectOnly moves the current index of both tables together. The Scene helpers build
 * on Add, so their result comes back active, coloured and resting on the ground, or as null when
 * there is no room.
 */
#include "engine/3d/objects3d_list.h"

#include <algorithm>

namespace neet {

void CObjects3DList::ClearPrimitiveCount() {
  for (int32_t& c : primitiveCount) c = 0;
}

void CObjects3DList::Clear() {
  clear();
  ClearPrimitiveCount();
}

void CObjects3DList::Copy(const CObjects3DList* src) {
  Clear();
  if (!src || src == this) return;
  for (int k = 0; k < 7; ++k) primitiveCount[k] = src->primitiveCount[k];
  for (int i = 0; i < src->count(); ++i) {
    CObject3D* o = add();
    if (!o) break;
    o->Copy(src->at(i));
  }
  // Each add() makes its new object the active one, so the source's choice can only be restored
  // after the loop.
  if (src->count() > 0) SelectOnly(src->current());
}

bool CObjects3DList::SameAs(const CObjects3DList& other) const {
  if (count() != other.count() || !std::equal(primitiveCount, primitiveCount + 7, other.primitiveCount)) return false;
  for (int i = 0; i < count(); ++i) {
    const CObject3D* a = at(i);
    const CObject3D* b = other.at(i);
    // Two null entries match and a null never matches an object; only two real objects are
    // compared by content.
    if (!a || !b ? a != b : !a->SameAs(*b)) return false;
  }
  return true;
}

CObject3D* CObjects3DList::Add(int* index) { return add(index); }

CObject3D* CObjects3DList::Duplicate(int* index) {
  // Fetched before add, which makes the new object active. With object 2 active the copy goes in
  // at 3.
  const CObject3D* active = Active();
  const int a = count() == 0 ? 0 : current() + 1;
  CObject3D* o = add(a);
  if (!o || !active) return o;
  o->Copy(active);
  if (index) *index = a;
  return o;
}

void CObjects3DList::DeleteActive() {
  const int a = at(current()) ? current() : -1;
  if (a < 0) return;
  // Asked before the erase, because the default mark disappears with the object.
  const bool wasDefault = a == DefaultCameraIndex();
  flags.erase(a);
  objects.erase(a);
  select_adjust();
  if (!wasDefault) return;
  // Indexes have moved down by now: with cameras at 0 and 2, deleting 0 leaves the other at 1.
  for (int i = 0; i < count(); ++i) {
    if (at(i)->kind == prim3DCamera) {
      SetDefaultCamera(i);
      return;
    }
  }
}

int CObjects3DList::DefaultCameraIndex() const {
  for (int i = 0; i < count(); ++i) {
    if (at(i)->kind == prim3DCamera && at(i)->defaultCamera) return i;
  }
  return -1;
}

void CObjects3DList::SetDefaultCamera(int i) {
  for (int k = 0; k < count(); ++k) {
    // If i is no camera, every camera loses its mark and DefaultCameraIndex returns −1.
    if (at(k)->kind == prim3DCamera) at(k)->defaultCamera = k == i;
  }
}

int CObjects3DList::ObjectNum(TPrimitive3D k) const {
  int n = 0;
  for (int i = 0; i < count(); ++i) n += at(i)->kind == k;
  return n;
}

void CObjects3DList::AfterEdit() {
  const CObject3D* o = Active();
  if (o && o->kind == prim3DCamera) SelectOnly(0);
}

int CObjects3DList::StageIndex() const {
  for (int i = 0; i < count(); ++i) {
    if (at(i)->IsStage()) return i;
  }
  return -1;
}

void CObjects3DList::SelectOnly(int i) {
  if (!at(i)) return;
  objects.set_current(i);
  flags.set_current(i);
  clear_selection();
  set_selected(i, true);
  select_adjust();
}

namespace {

// Appends an object in the colour, lets build give it its shape, and stands
// it on the ground.
template <class Build>
CObject3D* AddStanding(CObjects3DList& list, TBpp32 color, Build build) {
  CObject3D* o = list.Add(nullptr);
  if (!o) return nullptr;
  color.a = 255;
  o->color = color;
  build(o);
  // Comes last because the bottom depends on the shape that build has just made.
  o->SetBottom(0);
  return o;
}

}  // namespace

CObject3D* SceneAddBox(CObjects3DList& list, TBpp32 color) {
  return AddStanding(list, color, [](CObject3D* o) { o->SetBox(100, 100, 100); });
}

CObject3D* SceneAddPlane(CObjects3DList& list, TBpp32 color) {
  return AddStanding(list, color, [](CObject3D* o) { o->SetPlaneXZ(200, 200, 1, 1); });
}

CObject3D* SceneAddRoof(CObjects3DList& list, TBpp32 color) {
  return AddStanding(list, color, [](CObject3D* o) { o->SetRoof(100, 20, 30, 0.5); });
}

CObject3D* SceneAddStairway(CObjects3DList& list, TBpp32 color) {
  return AddStanding(list, color, [](CObject3D* o) { o->SetStairway(100, 20, 20, 5); });
}

}  // namespace neet
