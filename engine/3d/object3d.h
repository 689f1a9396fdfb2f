#pragma once
// One object of a 3D scene: a camera, a box, a plane (the ground of the scene
// is a plane with the stage flag), a roof, a stairway or an imported mesh.
//
// Units are the scene's lengths; angles are radians; y points up and the
// ground is y = 0. The vertex and face lists always follow the size fields
// after Refresh (kinds box to stairway) or hold the imported model (mesh);
// Refresh empties a mesh's lists, so a mesh is never refreshed on its own.
//
// The object's world matrix is SetRotorMatrix(position, rx, ry, rz), for a
// mesh SetRotorMatrixMul with meshScale; the scene substitutes the camera's
// Y turn for ry when billboard is set.
#include <string>
#include <tuple>

#include "engine/3d/camera3d.h"
#include "engine/3d/matrix44.h"
#include "engine/3d/mesh3d.h"
#include "engine/3d/vector3.h"
#include "engine/3d/vertices3d.h"
#include "engine/image/pixel.h"

namespace neet {

enum TPrimitive3D : int32_t {
  prim3DNone = 0,
  prim3DCamera = 1,
  prim3DBox = 2,
  prim3DPlane = 3,
  prim3DRoof = 4,
  prim3DStairway = 5,
  // 6 is not used.
  prim3DMesh = 7,
};

class CObject3D {
 public:
  CObject3D() = default;
  CObject3D(const CObject3D&) = delete;
  CObject3D& operator=(const CObject3D&) = delete;

  // Every field of src but the lists, then Refresh, then for a mesh src's
  // lists. Nothing for a null src.
  void Copy(const CObject3D* src);
  // True when Copy(&other) would change nothing here: the fields Copy takes
  // and, for a mesh, the vertices and faces (other kinds rebuild theirs).
  bool SameAs(const CObject3D& other) const;
  // Rebuilds the lists of a box, plane, roof or stairway from its sizes with
  // the object colour, and the face normals; other kinds end with empty lists.
  void Refresh();

  // Opaque green (64, 255, 64): new objects.
  static TBpp32 ColorDefault() { return Bpp32(0xff40ff40); }
  // Light grey (208, 208, 208): the stage.
  static TBpp32 ColorStage() { return Bpp32(0xffd0d0d0); }

  void SetBox(double w, double h, double d);
  // Cells are clamped by ClampDivisions.
  void SetPlaneXZ(double w, double d, int cellsX, int cellsZ);
  // The ridge lies at that fraction of the depth (0.5 centred, 0 above the
  // front edge).
  void SetRoof(double w, double h, double d, double ridge);
  // Step height and depth: the top tread lies at y = steps · stepH. Steps are
  // clamped by ClampDivisions.
  void SetStairway(double w, double stepH, double stepD, int steps);
  // The camera's aim, distance, turns and view angle; not the default camera.
  void SetCamera(const CCamera3D* cam);
  // An imported model: copies v and those faces of m that have 3 or 4
  // corners naming vertices of v, records the bounds and the wanted size
  // (sx, sy, sz); the scale per axis is size ÷ extent, 1 for a zero extent.
  void SetObj(const CVertices3D* v, const CMesh3D* m, double sx, double sy, double sz);
  // A new wanted size for the recorded bounds.
  void SetObj(double sx, double sy, double sz);
  // The lists become the eight-corner box over the range (object colour,
  // box faces); kind box. The stored box size is kept.
  void SetBound(double x0, double x1, double y0, double y1, double z0, double z1);
  // Grid counts of quad faces, clamped to at most kMaxShapeDivisions.
  void SetDivision(int along, int across);

  // Moves the object so that its lowest corner (turned, position left out,
  // over the vertices its faces name) stands at height y; an object without
  // faces keeps its height.
  void SetBottom(double y);
  void MovePos(double dx, double dz) {
    position.x += dx;
    position.z += dz;
  }
  void MoveY(double dy) { position.y += dy; }

  bool IsStage() const { return kind == prim3DPlane && stage; }
  bool CanDelete() const { return !IsStage(); }
  bool CanMove() const { return !IsStage() && kind != prim3DCamera; }

  // The turned pose without the position (the object's own ry even for a
  // billboard), with the mesh scale for a mesh.
  void PoseMatrix(C44Matrix* m) const;

  TPrimitive3D kind = prim3DNone;
  TPrimitive3DCamera camera;
  bool defaultCamera = false;
  double boxWidth = 0.0;
  double boxHeight = 0.0;
  double boxDepth = 0.0;
  double planeWidth = 0.0;
  double planeDepth = 0.0;
  int planeCellsX = 0;
  int planeCellsZ = 0;
  // This plane is the ground of the scene.
  bool stage = false;
  double roofWidth = 0.0;
  double roofHeight = 0.0;
  double roofDepth = 0.0;
  double roofRidge = 0.0;
  double stairWidth = 0.0;
  double stepHeight = 0.0;
  double stepDepth = 0.0;
  int steps = 0;
  // Min x, max x, min y, max y, min z, max z of the imported vertices.
  double meshBound[6] = {0, 0, 0, 0, 0, 0};
  double meshSize[3] = {0, 0, 0};
  double meshScale[3] = {0, 0, 0};
  // Line colour, 0xAARRGGBB; opaque red.
  TBpp32 color = Bpp32(0xffff0000);
  bool visible = true;
  CVertices3D vertices;
  CMesh3D faces;
  std::wstring name;
  CVector3 position;
  double ry = 0.0;
  double rx = 0.0;
  double rz = 0.0;
  // Takes the camera's Y turn instead of ry.
  bool billboard = false;
  // Grid cells along the longer and the shorter side of each quad face.
  int divlong = 1;
  int divshort = 1;

 private:
  // The fields Copy takes as they are, so that copying and comparing cannot
  // drift apart; the mesh arrays and the lists are handled beside them.
  template <class Self>
  static auto Fields(Self& o) {
    return std::tie(o.kind, o.camera, o.defaultCamera, o.boxWidth, o.boxHeight, o.boxDepth, o.planeWidth,
                    o.planeDepth, o.planeCellsX, o.planeCellsZ, o.stage, o.roofWidth, o.roofHeight, o.roofDepth,
                    o.roofRidge, o.stairWidth, o.stepHeight, o.stepDepth, o.steps, o.name, o.position, o.ry, o.rx,
                    o.rz, o.billboard, o.divlong, o.divshort, o.color, o.visible);
  }
};

}  // namespace neet
