#pragma once
// CAnchorInfo and CTransformInfo: what lies under the pointer among the
// anchors of vector objects, the handles of the current material and the
// handles of the floating transform, and the drag a press started there.
//
// The hit tests (OnAnchor, OnAnchorMaterial, OnTransform, NearToAnchor)
// measure in client pixels of the document window: image points go through
// the view's ImageToClient, the pointer is a client point. A handle is hit
// when its distance is strictly below the hub's hit radius.
//
// Material handle indexes follow the eight handle points of a material
// (corners even; 1 and 5 move a horizontal edge, 3 and 7 a vertical one);
// a frame polygon numbers its vertices 0 .. n − 1 and its edge midpoints
// n .. 2n − 1. Transform handles: 0 .. 7 clockwise from the top-left for the
// rectangle transform (corners even, 1 and 5 top and bottom, 3 and 7 right
// and left), corners 0 .. 3 and edge midpoints 4 .. 7 for the free one.
#include <cstdint>
#include <vector>

#include "engine/base/vector2.h"

namespace neet {

class CMangaEvent;

class CAnchorInfo {
 public:
  // Hit flags and drags cleared, no edge, insertion point (0, 0).
  void EndOperation();
  // A vertex, path transform or object move is being dragged.
  bool Operating() const { return movingVertex || transformingPath || movingObject; }
  // A material handle drag on a handle of that kind (or the same test on
  // index i, without the drag).
  bool MaterialAnchorX() const { return materialDrag && MaterialAnchorX(materialIndex); }
  bool MaterialAnchorY() const { return materialDrag && MaterialAnchorY(materialIndex); }
  bool MaterialAnchorXY() const { return materialDrag && MaterialAnchorXY(materialIndex); }
  static bool MaterialAnchorX(int i) { return i == 3 || i == 7; }
  static bool MaterialAnchorY(int i) { return i == 1 || i == 5; }
  static bool MaterialAnchorXY(int i) { return i == 0 || i == 2 || i == 4 || i == 6; }

  int32_t layer = -1;          // layer of the hit, −1 none
  int32_t object = -1;         // the active object of that layer, −1 none
  int32_t handle = -1;         // handle within the object
  int32_t materialIndex = -1;  // material handle
  std::vector<CVector2<double>> savedPoints;  // object points when a path transform starts
  bool onVertex = false;        // a handle of a selected object is under the pointer
  bool onEdge = false;          // the active object's outline is under the pointer
  bool onObject = false;        // inside the topmost selected object, or on an image or text handle
  bool movingVertex = false;
  bool transformingPath = false;
  bool movingObject = false;
  bool materialDrag = false;
  bool modified = false;        // the current drag has pushed its undo record
  int32_t edge = -1;            // edge under the pointer, −1 none
  CVector2<double> insertPoint;  // where on that edge, image pixels
  double handleRect[4] = {0, 0, 0, 0};  // rectangle object's handles at the press: l, t, r, b
  int32_t polygonHandle[4] = {0, 0, 0, 0};  // first and second vertex at the press
};

class CTransformInfo {
 public:
  enum TResult : int32_t { resultNone = -1, resultHandle = 0, resultInside = 1, resultOutside = 2 };

  // No handle, no drag; the last result stays.
  void EndOperation() {
    index = -1;
    scaling = moving = rotating = false;
  }
  bool Operating() const { return scaling || moving || rotating; }
  bool AnchorIndexX() const { return index == 3 || index == 7; }
  bool AnchorIndexY() const { return index == 1 || index == 5; }
  bool AnchorIndexSlant() const { return index != -1 && !AnchorIndexX() && !AnchorIndexY(); }

  int32_t index = -1;       // handle under the pointer, −1 none
  int32_t pressX = 0;       // client pointer when a rectangle handle was hit
  int32_t pressY = 0;
  bool scaling = false;
  bool moving = false;
  bool rotating = false;
  int32_t result = resultNone;  // of the last hit test
};

// Fills the hit fields of info for the client point (x, y) on the active
// vector layer; true when a handle of a selected object was hit or the
// point lies inside the topmost selected object.
bool OnAnchor(CMangaEvent* hub, int x, int y, CAnchorInfo* info);
// The handle of the active layer's current material under the client point
// (the lower index wins), or −1.
int OnAnchorMaterial(CMangaEvent* hub, int x, int y);
// The floating transform's handle, inside or outside under the client point:
// −1 nothing, 0 handle, 1 inside, 2 outside; stored in info with the handle.
int OnTransform(CMangaEvent* hub, int x, int y, CTransformInfo* info);
// *distance := client distance from (x, y) to the image point; true when it
// is below the hub's hit radius.
bool NearToAnchor(CMangaEvent* hub, double x, double y, double imageX, double imageY, double* distance);
void SetAnchorInfo(CAnchorInfo* info, int layer, int object, int handle);

}  // namespace neet
