#pragma once
// The owning list of a scene's objects (at most 1024) with one selection mark
// per object, and the adding of ready-made objects standing on the ground.
//
// The current object of the table is the scene's active object. Seven
// counters, one per kind value 1..7, let the 3D editor number new objects;
// the list only clears and copies them.
#include <cstdint>

#include "engine/3d/object3d.h"
#include "engine/base/class_array.h"
#include "engine/image/pixel.h"

namespace neet {

class CObjects3DList : public class_array_sel<CObject3D, 1024> {
 public:
  static constexpr int kMaxObjects = 1024;

  void ClearPrimitiveCount();
  // Deletes every object and mark; counters zero.
  void Clear();
  // A copy of src's objects and counters; src's active object becomes the
  // active and only selected one. A null src leaves the list cleared.
  void Copy(const CObjects3DList* src);
  // True when Copy(&other) would change no object and no counter (which
  // object is active or selected is not compared).
  bool SameAs(const CObjects3DList& other) const;
  // Appends a default object (kind none) as the active and only selected
  // one; null when the list is full.
  CObject3D* Add(int* index);
  // Inserts a copy of the active object after it (active, only selected,
  // *index its place). Without a valid active object a default object is
  // inserted there instead and *index is not written. Null when full.
  CObject3D* Duplicate(int* index);
  // Deletes the active object and its mark (callers test CanDelete first).
  // When it was the default camera, the first camera left takes over.
  void DeleteActive();
  // Index of the first camera marked default, else −1.
  int DefaultCameraIndex() const;
  // Marks camera i as the default one and every other camera not.
  void SetDefaultCamera(int i);
  int ObjectNum(TPrimitive3D k) const;
  // A camera cannot stay active after an edit: object 0 takes over.
  void AfterEdit();
  // Index of the first stage, else −1.
  int StageIndex() const;
  // Object i becomes the active and only selected one; nothing for an
  // invalid i.
  void SelectOnly(int i);
  // The active object, or null.
  CObject3D* Active() const { return at(current()); }

  int32_t primitiveCount[7] = {0, 0, 0, 0, 0, 0, 0};
};

// Append a ready-made object in the colour (alpha forced to 255) as the
// active one and stand it on y = 0; null when the list is full.
// Box 100 × 100 × 100.
CObject3D* SceneAddBox(CObjects3DList& list, TBpp32 color);
// Plane 200 × 200 of one cell, not the stage.
CObject3D* SceneAddPlane(CObjects3DList& list, TBpp32 color);
// Roof 100 wide, 20 high, 30 deep, ridge centred.
CObject3D* SceneAddRoof(CObjects3DList& list, TBpp32 color);
// Stairway 100 wide of 5 steps 20 high and 20 deep.
CObject3D* SceneAddStairway(CObjects3DList& list, TBpp32 color);

}  // namespace neet
