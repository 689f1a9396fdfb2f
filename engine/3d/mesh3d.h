#pragma once
// The face list of a 3D object: triangles and quadrilaterals naming vertices
// of the object's CVertices3D by index, and the builders of the primitive
// shapes' faces over the vertex layouts of vertices3d.h.
//
// The mesh has no link to its vertex list and faces from files may name
// vertices that do not exist, so every reader of a face goes through
// FaceCorners, which refuses such faces.
#include <cstddef>
#include <vector>

#include "engine/3d/vector3.h"
#include "engine/3d/vertices3d.h"

namespace neet {

struct CFace3D {
  // 3 or 4 corners; 0 in a default face.
  int num = 0;
  // Vertex indices; the fourth is not read for a triangle.
  int idx[4] = {0, 0, 0, 0};
  // Unit normal set by CMesh3D::SetFaceNormal; zero until then.
  CVector3 normal;
  friend constexpr bool operator==(const CFace3D&, const CFace3D&) = default;
};

// The positions of the face's corners into pos (room for 4). Returns the
// corner count, or 0 when the face has neither 3 nor 4 corners or names a
// vertex outside the list.
int FaceCorners(const CFace3D& face, const CVertices3D& vertices, CVector3* pos);
// True when FaceCorners would accept the face.
bool FaceValid(const CFace3D& face, const CVertices3D& vertices);

class CMesh3D {
 public:
  int Count() const { return int(faces_.size()); }
  // The face at index i; null when i is outside the list.
  CFace3D* Face(int i) { return Valid(i) ? &faces_[size_t(i)] : nullptr; }
  const CFace3D* Face(int i) const { return Valid(i) ? &faces_[size_t(i)] : nullptr; }

  void Clear() { faces_.clear(); }
  void Copy(const CMesh3D* src);
  bool SameFaces(const CMesh3D& other) const { return faces_ == other.faces_; }

  CFace3D* Add();
  CFace3D* Add(const CFace3D* f);
  CFace3D* Add(int a, int b, int c);
  CFace3D* Add(int a, int b, int c, int d);

  // Builders: clear, then the faces below (normals zero). With these orders
  // and SetFaceNormal the normals of the solids point outwards.
  //
  // Quads (0 1 2 3) top, (1 5 6 2), (3 2 6 7), (3 7 4 0), (1 0 4 5),
  // (4 7 6 5) bottom.
  void SetBox4();
  // The box as twelve triangles.
  void SetBox3();
  // For row i < divZ and column j < divX, n = i·(divX + 1) + j, the quad
  // (n, n + 1, n + divX + 2, n + divX + 1). Counts clamped as the vertex
  // builder clamps them.
  void SetPlane4(int divX, int divZ);
  // Quads (0 1 3 2) back slope, (2 3 5 4) base, (1 0 4 5) front slope, then
  // the gables (0 2 4) and (1 5 3).
  void SetRoof();
  // For each step k the riser (8k .. 8k+3) and the tread (8k+4 .. 8k+7).
  void SetStairway(int steps);

  // normal = (p1 − p0) × (p2 − p1) of the first three corners, unit length
  // (zero stays zero). A face FaceCorners refuses gets a zero normal.
  void SetFaceNormal(const CVertices3D* v);
  // Reverses every face: quads (i0 i1 i2 i3) → (i0 i3 i2 i1), triangles
  // (i0 i1 i2) → (i2 i1 i0); other faces and all normals unchanged.
  void Inverse();

 private:
  bool Valid(int i) const { return i >= 0 && size_t(i) < faces_.size(); }

  std::vector<CFace3D> faces_;
};

}  // namespace neet
