#pragma once
// A 3D scene: its camera, its display settings and its binding to an object
// list, the projection from object coordinates to pixels, the wireframe
// rasteriser with shadows and guides, and picking.
//
// Spaces and matrices (row vectors, matrix44.h):
//   object → world   Object2WorldMatrix: the object's pose (its ry replaced
//                    by the camera's Y turn for a billboard)
//   world → camera   World2CameraMatrix = SetMove(−eye) · Ry(−rotY) · Rx(−rotX);
//                    camera x points right, y up, z (depth) away from the eye,
//                    and the aim lands on (0, 0, distance). The roll is not
//                    in it: it turns the picture after projection.
//   camera → pixel   ToScreen: k = focal / z, (x k, y k) turned by the
//                    picture roll, then scaled by the picture diagonal
//                    around the centre of the show rect (y downwards).
// Points behind the eye flip through the centre; only NearClip and the depth
// tests keep them out.
//
// Working values (scale, focal, picture roll) are refreshed by SetShowRect,
// which every drawing and picking call repeats for its rectangle first.
//
// Drawing (Rasterlize): no depth buffer and no shading. The horizon first,
// then the objects far to near by one depth key each (the stage always
// first), each face as edges plus a grid on quads; shadows go into their own
// image as opaque black polygons, which callers fill with opaque red before
// and blit onto the picture with red as the key at opacity 16 afterwards.
// While the active object is drawn its opposite quad edges are collected as
// vanishing points or parallel screen directions for the brush's 3D snapping.
// Every drawing and picking call does nothing (picking: −1) while no object
// list is bound.
#include <vector>

#include "engine/3d/camera3d.h"
#include "engine/3d/matrix44.h"
#include "engine/3d/objects3d_list.h"
#include "engine/3d/vector3.h"
#include "engine/base/vector2.h"
#include "engine/draw/line.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"

namespace neet {

class CImage32;

class CScene3D : public CCamera3D {
 public:
  CScene3D() = default;

  // The camera and the culling and shadowing flags of s; not the binding,
  // labels, guides, other flags or working values.
  void Copy(const CScene3D* s);
  // True when Copy(&s) would change nothing here.
  bool SameAs(const CScene3D& s) const;
  // Binds the object list (not owned; null unbinds).
  void Initialize(CObjects3DList* list) { objects = list; }

  // show rect = r; scale = its diagonal; focal = cot(viewAngle / 2) for
  // 0 < viewAngle < 180, else 1; picture roll = roll.
  void SetShowRect(const NRECT* r);
  void ToScreen(const CVector3* p, CVector2<double>* out) const;
  // Clips the camera-space segment to z ≥ nearDistance in place; false
  // when all of it lies nearer.
  bool NearClip(CVector3* a, CVector3* b) const;
  void Object2WorldMatrix(const CObject3D* o, C44Matrix* m) const;
  void World2CameraMatrix(C44Matrix* m) const;
  // The object's turns (its own ry, no position) followed by the camera's.
  void FaceNormalMatrix(const CObject3D* o, C44Matrix* m) const;
  // The axis along which a − b is strictly largest: 0 x, 1 y, else 2.
  static int GetAxis(const CVector3* a, const CVector3* b);
  // The third of two distinct axes.
  static int OtherAxis(int a, int b);

  // The whole scene into picture and shadows within r.
  void Rasterlize(CImage32* picture, CImage32* shadows, const NRECT* r);
  // One object's edges, grid, labels and (active) guides.
  void RasterlizeObject(CImage32* picture, const NRECT* r, const CObject3D* o, bool active);
  // One object's shadow, flattened straight down onto y = 0.
  void RasterlizeShadow(CImage32* shadows, const NRECT* r, const CObject3D* o, bool active);
  // Fills the projected polygon of n camera-space points; nothing when one
  // lies nearer than the near plane.
  void FillShadow(CImage32* shadows, const CVector3* pts, int n, TBpp32 colour);
  // Near-clips, projects and draws a camera-space segment (face unused).
  void DrawLine3D(CImage32* img, int face, const CVector3* a, const CVector3* b, TBpp32 colour, int width);
  // Width 1 one line, width 2 a second one a pixel down (x-major) or right,
  // other widths nothing (face unused).
  void DrawLine2D(CImage32* img, int face, const CVector2<double>* a, const CVector2<double>* b, TBpp32 colour,
                  int width);
  // The count − 1 inner lines between the edges a1 a2 and b1 b2; every 10th
  // darker.
  void DrawLineDiv(CImage32* img, int face, const CVector3* a1, const CVector3* a2, const CVector3* b1,
                   const CVector3* b2, TBpp32 colour, int count);
  // Axis label k at the projected midpoint of a camera-space edge.
  void DrawXYZ(CImage32* img, const CVector3* a, const CVector3* b, int k);
  // Grid cells of a quad face of o along its edges c0–c1 (countA) and c1–c2
  // (countB): divlong along the longer edge and divshort along the shorter;
  // for a face whose edges differ by less than 0.1, one count both ways, by
  // the axis the face looks along (from its object-space corners): divlong
  // when that is the strictly shortest axis of a list without a flat axis,
  // else divshort. c holds camera-space corners (true lengths).
  static void GridCounts(const CObject3D* o, const CVector3* model, const CVector3* c, int* countA, int* countB);
  // The object whose nearest face covers pixel (x, y) of r, else the stage,
  // else −1.
  int ObjectIndex(const NRECT* r, int x, int y);

  // Not owned.
  CObjects3DList* objects = nullptr;
  // Blitted at the midpoints of the active object's measured edges, opaque
  // blue transparent; not owned, null draws nothing.
  CImage32* axisLabel[3] = {nullptr, nullptr, nullptr};
  // Perspective guides read by the brush's 3D snapping. Rasterlize empties
  // all three when collectGuides is set and refills the last two.
  std::vector<CLine> screenLines;
  std::vector<CVector2<double>> vanishingPoints;
  // Radians.
  std::vector<double> parallelDirections;
  bool collectGuides = true;
  // Objects other than the active one are drawn and shadowed lighter.
  bool lightenInactive = false;
  double nearDistance = 2.0;
  // Faces of boxes, roofs and meshes winding backwards on the screen are
  // skipped.
  bool culling = false;
  bool shadowing = true;
  NRECT showRect{0, 0, 640, 480};
  double scale = 0.0;
  double focal = 1.0;
  double pictureRoll = 0.0;

 private:
  // Ry(−rotY) · Rx(−rotX).
  void CameraTurn(C44Matrix* m) const;
  // Object → camera: the world matrix times the view matrix.
  void CameraMatrix(const CObject3D* o, const C44Matrix& view, C44Matrix* m) const;
  // The vanishing points or parallel directions of a quad's two pairs of
  // opposite edges (camera-space corners c0..c3).
  void CollectGuides(const CVector3* c);

  std::vector<CVector2<double>> shadowPolygon_;
};

}  // namespace neet
