/*
 * Keeps an object's size fields and its vertex and face lists in step. The shape setters store
 * sizes, set kind and call Refresh, which rebuilds both lists from those fields. An imported mesh
 * has no such recipe: its lists are the data, and its size is reached through a scale in
 * PoseMatrix rather than by changing vertices. Copy and SameAs follow the same division, treating
 * lists as data for a mesh only.
 */
#include "engine/3d/object3d.h"

#include <algorithm>

namespace neet {

void CObject3D::Copy(const CObject3D* src) {
  if (!src || src == this) return;
  Fields(*this) = Fields(*src);
  std::copy(src->meshBound, src->meshBound + 6, meshBound);
  std::copy(src->meshSize, src->meshSize + 3, meshSize);
  std::copy(src->meshScale, src->meshScale + 3, meshScale);
  // Refresh reads kind and the sizes, so the fields go first. It also empties the lists of a mesh,
  // so these can be copied only afterwards.
  Refresh();
  if (kind == prim3DMesh) {
    vertices.Copy(&src->vertices);
    faces.Copy(&src->faces);
  }
}

bool CObject3D::SameAs(const CObject3D& other) const {
  // The comparison is exact, and a NaN in any number makes the objects differ.
  if (Fields(*this) != Fields(other) || !std::equal(meshBound, meshBound + 6, other.meshBound) ||
      !std::equal(meshSize, meshSize + 3, other.meshSize) || !std::equal(meshScale, meshScale + 3, other.meshScale))
    return false;
  return kind != prim3DMesh || (vertices.SameVertices(other.vertices) && faces.SameFaces(other.faces));
}

void CObject3D::Refresh() {
  vertices.Clear();
  faces.Clear();
  switch (kind) {
    case prim3DBox:
      vertices.SetBox(boxWidth, boxHeight, boxDepth, color);
      faces.SetBox4();
      break;
    case prim3DPlane:
      vertices.SetPlaneXZ(planeWidth, planeDepth, planeCellsX, planeCellsZ, color);
      faces.SetPlane4(planeCellsX, planeCellsZ);
      break;
    case prim3DRoof:
      vertices.SetRoof(roofWidth, roofHeight, roofDepth, roofRidge, color);
      faces.SetRoof();
      break;
    case prim3DStairway:
      vertices.SetStairway(stairWidth, stepHeight, stepDepth, steps, color);
      faces.SetStairway(steps);
      break;
    default:
      // Camera, mesh and empty kinds leave here with the lists already cleared.
      return;
  }
  // Normals need both lists complete, so they come last.
  faces.SetFaceNormal(&vertices);
}

void CObject3D::SetBox(double w, double h, double d) {
  boxWidth = w;
  boxHeight = h;
  boxDepth = d;
  kind = prim3DBox;
  Refresh();
}

void CObject3D::SetPlaneXZ(double w, double d, int cellsX, int cellsZ) {
  planeWidth = w;
  planeDepth = d;
  // The clamped count is stored, so the field states the grid that is really built.
  planeCellsX = ClampDivisions(cellsX);
  planeCellsZ = ClampDivisions(cellsZ);
  kind = prim3DPlane;
  Refresh();
}

void CObject3D::SetRoof(double w, double h, double d, double ridge) {
  roofWidth = w;
  roofHeight = h;
  roofDepth = d;
  roofRidge = ridge;
  kind = prim3DRoof;
  Refresh();
}

void CObject3D::SetStairway(double w, double stepH, double stepD, int count) {
  stairWidth = w;
  stepHeight = stepH;
  stepDepth = stepD;
  steps = ClampDivisions(count);
  kind = prim3DStairway;
  Refresh();
}

// The eye is not stored, because SetAim derives it from the aim, the distance and the two orbit
// angles.
void CObject3D::SetCamera(const CCamera3D* cam) {
  camera.ax = cam->aim.x;
  camera.ay = cam->aim.y;
  camera.az = cam->aim.z;
  camera.distance = cam->distance;
  camera.rx = cam->rotX;
  camera.ry = cam->rotY;
  camera.rz = cam->roll;
  camera.angle = cam->viewAngle;
  defaultCamera = false;
  kind = prim3DCamera;
}

void CObject3D::SetObj(const CVertices3D* v, const CMesh3D* m, double sx, double sy, double sz) {
  // The vertices go first, since the faces are tested against this copy. A null m gives no faces;
  // m must not be this object's own list, which is cleared before the loop.
  vertices.Copy(v);
  faces.Clear();
  for (int i = 0; m && i < m->Count(); ++i) {
    const CFace3D* f = m->Face(i);
    if (FaceValid(*f, vertices)) faces.Add(f);
  }
  vertices.GetBound(&meshBound[0], &meshBound[1], &meshBound[2], &meshBound[3], &meshBound[4], &meshBound[5]);
  SetObj(sx, sy, sz);
}

// Vertices keep their imported coordinates. Bounds of −1 to 3 have the extent 4, so a wanted size
// of 2 gives the scale 0.5, and the model then spans −0.5 to 1.5 about its own origin.
void CObject3D::SetObj(double sx, double sy, double sz) {
  const double size[3] = {sx, sy, sz};
  for (int a = 0; a < 3; ++a) {
    meshSize[a] = size[a];
    const double extent = meshBound[2 * a + 1] - meshBound[2 * a];
    // A model flat along an axis keeps its (zero) extent there.
    meshScale[a] = extent != 0.0 ? size[a] / extent : 1.0;
  }
  kind = prim3DMesh;
}

// The range lives only in the lists: a later Refresh builds the box from the stored width, height
// and depth again.
void CObject3D::SetBound(double x0, double x1, double y0, double y1, double z0, double z1) {
  vertices.SetBound(x0, x1, y0, y1, z0, z1, color);
  faces.SetBox4();
  kind = prim3DBox;
}

// No Refresh is needed, as the lists do not depend on these counts.
void CObject3D::SetDivision(int along, int across) {
  divlong = ClampDivisions(along);
  divshort = ClampDivisions(across);
}

void CObject3D::PoseMatrix(C44Matrix* m) const {
  // A zero origin leaves the translation row zero, so SetBottom measures heights relative to the
  // position.
  const CVector3 origin;
  if (kind == prim3DMesh) {
    m->SetRotorMatrixMul(&origin, rx, ry, rz, meshScale[0], meshScale[1], meshScale[2]);
  } else {
    m->SetRotorMatrix(&origin, rx, ry, rz);
  }
}

void CObject3D::SetBottom(double y) {
  C44Matrix pose;
  PoseMatrix(&pose);
  double low = 999999999.9;
  bool any = false;
  for (int i = 0; i < faces.Count(); ++i) {
    CVector3 p[4];
    // A refused face gives n = 0 and so has no say in the lowest height.
    const int n = FaceCorners(*faces.Face(i), vertices, p);
    for (int k = 0; k < n; ++k) {
      pose.Transform(&p[k], &p[k]);
      low = std::min(low, p[k].y);
      any = true;
    }
  }
  // If the lowest turned corner lies at −50 and y is 0, position.y becomes 50. Without any corner,
  // low would still be its start value, hence the flag.
  if (any) position.y = y - low;
}

}  // namespace neet
