#pragma once
// The vertex list of a 3D object, in the object's own model space (y up; the
// built shapes stand on y = 0), and the builders of the primitive shapes.
//
// A vertex's index is its place in the list; the faces of mesh3d.h name
// vertices by index. The three axis fields describe the bounding box as the
// last AddClose saw it (every builder ends with AddClose):
//   longAxis   0, 1, 2 for x, y, z when that extent is strictly the longest
//   shortAxis  the same for strictly the shortest
//   flatAxis   the last axis of x, y, z whose extent is exactly 0
// each −1 when there is no such axis, after Clear and before AddClose.
#include <cstddef>
#include <vector>

#include "engine/3d/vector3.h"
#include "engine/image/pixel.h"

namespace neet {

// Grid cells across a plane and steps of a stairway are capped here (the
// editor's maximum); a count of 0 or less builds nothing.
inline constexpr int kMaxShapeDivisions = 1024;
inline int ClampDivisions(int n) { return n <= 0 ? 0 : (n > kMaxShapeDivisions ? kMaxShapeDivisions : n); }

struct CVertex3D {
  CVector3 pos;
  // The builders set it to the position scaled to length 1.
  CVector3 normal;
  TBpp32 color = Bpp32(0xff000000);
  // Texture coordinates.
  double s = 0.0;
  double t = 0.0;
  friend constexpr bool operator==(const CVertex3D&, const CVertex3D&) = default;
};

class CVertices3D {
 public:
  int Count() const { return int(vertices_.size()); }
  // The vertex at index i; null when i is outside the list.
  CVertex3D* Vertex(int i) { return Valid(i) ? &vertices_[size_t(i)] : nullptr; }
  const CVertex3D* Vertex(int i) const { return Valid(i) ? &vertices_[size_t(i)] : nullptr; }

  // Empties the list (capacity kept); the axis fields become −1.
  void Clear();
  // A copy of src's vertices, then AddClose.
  void Copy(const CVertices3D* src);
  // True when the vertices equal other's (the axis fields follow from them).
  bool SameVertices(const CVertices3D& other) const { return vertices_ == other.vertices_; }

  // A default vertex: position and normal 0, opaque black, s = t = 0.
  CVertex3D* Add();
  CVertex3D* Add(const CVertex3D* v);
  CVertex3D* Add(double x, double y, double z, double nx, double ny, double nz, TBpp32 color, double s, double t);
  // Normal along the position.
  CVertex3D* Add(double x, double y, double z, TBpp32 color, double s, double t);
  // Opaque mid grey, s = t = 0, normal along the position (the model readers'
  // form).
  CVertex3D* Add(double x, double y, double z);
  // Recomputes the axis fields from the positions.
  void AddClose();

  // Mean position; 0 for an empty list.
  void GetGravity(double* x, double* y, double* z) const;
  // Bounding box of the positions; all zero for an empty list.
  void GetBound(double* minX, double* maxX, double* minY, double* maxY, double* minZ, double* maxZ) const;

  // The edits below move positions only (normals, colours and texture
  // coordinates are kept) and leave the axis fields as they were.

  // Scales about the origin so that the farthest vertex lies at distance
  // size; nothing when every vertex lies at the origin.
  void Normalize(double size);
  void Mul(double a, double b, double c);
  void Move(double a, double b, double c);
  // Moves the mean position to the origin.
  void Center();
  // Reflects along each chosen axis inside the bounding box (taken before
  // any vertex moves), so the box stays where it was. Faces change
  // handedness: callers reverse them with CMesh3D::Inverse.
  void Mirror(bool x, bool y, bool z);
  // A quarter turn about each chosen axis in the order x, y, z, with the
  // cosine taken as cos(π/2) in doubles (6.123233995736766e-17, not 0) and
  // the sine as 1: about x y' = y k − z, z' = z k + y; about y
  // x' = x k − z, z' = z k + x; about z x' = x k − y, y' = y k + x.
  void Rotate90(bool x, bool y, bool z);

  // Builders: clear, build the vertices below in index order (each with the
  // colour, s = t = 0 and the normal along its position), then AddClose.
  //
  // Box w × h × d centred on the y axis standing on y = 0, a = w/2, b = d/2:
  // top 0 (−a, h, b), 1 (a, h, b), 2 (a, h, −b), 3 (−a, h, −b), bottom 4..7
  // the same corners at y = 0.
  void SetBox(double w, double h, double d, TBpp32 color);
  // Grid on y = 0 centred on the origin: for row i = 0..divZ and column
  // j = 0..divX the vertex i·(divX + 1) + j at x = (w/divX)·j − w/2,
  // z = (d/divZ)·i − d/2. Counts are clamped by ClampDivisions (0: nothing).
  void SetPlaneXZ(double w, double d, int divX, int divZ, TBpp32 color);
  // Ridge at z_r = (0.5 − ridge)·d, a = w/2: 0 (−a, h, z_r), 1 (a, h, z_r),
  // 2 (−a, 0, −d/2), 3 (a, 0, −d/2), 4 (−a, 0, d/2), 5 (a, 0, d/2).
  void SetRoof(double w, double h, double d, double ridge, TBpp32 color);
  // Steps climbing towards +z; step k (y0 = k·stepH, y1 = y0 + stepH,
  // z0 = k·stepD, z1 = z0 + stepD) adds the riser 8k (−a, y1, z0),
  // (a, y1, z0), (a, y0, z0), (−a, y0, z0) and the tread 8k+4 (−a, y1, z1),
  // (a, y1, z1), (a, y1, z0), (−a, y1, z0). Steps clamped as above.
  void SetStairway(double w, double stepH, double stepD, int steps, TBpp32 color);
  // The box layout over any range: 0 (x1, y2, z2), 1 (x2, y2, z2),
  // 2 (x2, y2, z1), 3 (x1, y2, z1), 4..7 the same at y1.
  void SetBound(double x1, double x2, double y1, double y2, double z1, double z2, TBpp32 color);

  int longAxis = -1;
  int shortAxis = -1;
  int flatAxis = -1;

 private:
  bool Valid(int i) const { return i >= 0 && size_t(i) < vertices_.size(); }
  void ResetAxes() { longAxis = shortAxis = flatAxis = -1; }

  std::vector<CVertex3D> vertices_;
};

}  // namespace neet
