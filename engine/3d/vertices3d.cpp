/*
 * Builds vertex lists for simple solids and reshapes them. Each Set builder empties the list,
 * appends vertices in a fixed order and finishes with AddClose, which measures the extents and
 * classifies the axes. The reshaping methods, from Normalize to Rotate90, change positions alone:
 * normals and the axis fields keep their earlier values until something recomputes them. Vertices
 * are addressed by position in the list, so the order of the Add calls in a builder is part of its
 * result.
 */
#include "engine/3d/vertices3d.h"

#include <algorithm>
#include <cmath>

#include "engine/base/geometry.h"

namespace neet {

namespace {

CVector3 UnitOf(double x, double y, double z) {
  // At the origin there is no direction to take, and SetSize leaves the normal at zero.
  CVector3 n(x, y, z);
  n.SetSize(1.0);
  return n;
}

}  // namespace

void CVertices3D::Clear() {
  vertices_.clear();
  ResetAxes();
}

void CVertices3D::Copy(const CVertices3D* src) {
  // Copying onto itself must skip Clear, which would wipe the source. A null src gives an empty
  // list. The axes are not copied but measured again by AddClose.
  if (src != this) {
    Clear();
    if (src) vertices_ = src->vertices_;
  }
  AddClose();
}

CVertex3D* CVertices3D::Add() {
  vertices_.emplace_back();
  // The pointer goes into the vector's storage, so a later Add that makes it grow leaves the
  // pointer dangling.
  return &vertices_.back();
}

CVertex3D* CVertices3D::Add(const CVertex3D* v) {
  vertices_.push_back(*v);
  return &vertices_.back();
}

CVertex3D* CVertices3D::Add(double x, double y, double z, double nx, double ny, double nz, TBpp32 color,
                            double s, double t) {
  CVertex3D* v = Add();
  v->pos.Set(x, y, z);
  v->normal.Set(nx, ny, nz);
  v->color = color;
  v->s = s;
  v->t = t;
  return v;
}

CVertex3D* CVertices3D::Add(double x, double y, double z, TBpp32 color, double s, double t) {
  // The normal points from the origin through the vertex, whatever surface the vertex belongs to.
  // Move a shape afterwards and the normals stay as they were.
  const CVector3 n = UnitOf(x, y, z);
  return Add(x, y, z, n.x, n.y, n.z, color, s, t);
}

CVertex3D* CVertices3D::Add(double x, double y, double z) { return Add(x, y, z, Bpp32(0xff808080), 0.0, 0.0); }

void CVertices3D::AddClose() {
  ResetAxes();
  if (vertices_.empty()) return;
  double x0, x1, y0, y1, z0, z1;
  GetBound(&x0, &x1, &y0, &y1, &z0, &z1);
  const double ex = std::fabs(x1 - x0);
  const double ey = std::fabs(y1 - y0);
  const double ez = std::fabs(z1 - z0);
  // Comparisons are strict, so a tie for longest or shortest keeps the value from ResetAxes.
  // Extents 2, 5, 3 give longAxis 1 and shortAxis 0.
  if (ex > ey && ex > ez) longAxis = 0;
  if (ey > ez && ey > ex) longAxis = 1;
  if (ez > ex && ez > ey) longAxis = 2;
  if (ey > ex && ez > ex) shortAxis = 0;
  if (ex > ey && ez > ey) shortAxis = 1;
  if (ex > ez && ey > ez) shortAxis = 2;
  // The last zero extent wins: a single point has three and ends with flatAxis 2. A plane of 4 by
  // 0 by 6 gets shortAxis 1 and flatAxis 1.
  if (ex == 0) flatAxis = 0;
  if (ey == 0) flatAxis = 1;
  if (ez == 0) flatAxis = 2;
}

void CVertices3D::GetGravity(double* x, double* y, double* z) const {
  double sx = 0.0, sy = 0.0, sz = 0.0;
  for (const CVertex3D& v : vertices_) {
    sx += v.pos.x;
    sy += v.pos.y;
    sz += v.pos.z;
  }
  // Mean of the vertices, not of the volume, so positions stored twice count twice. The divisor 1
  // makes an empty list give 0, 0, 0.
  const double n = vertices_.empty() ? 1.0 : double(vertices_.size());
  *x = sx / n;
  *y = sy / n;
  *z = sz / n;
}

void CVertices3D::GetBound(double* minX, double* maxX, double* minY, double* maxY, double* minZ,
                           double* maxZ) const {
  *minX = *maxX = *minY = *maxY = *minZ = *maxZ = 0.0;
  if (vertices_.empty()) return;
  // Starting from a real vertex keeps 0 out of the result: x values 3 to 5 must give a minimum of
  // 3.
  const CVector3& first = vertices_.front().pos;
  *minX = *maxX = first.x;
  *minY = *maxY = first.y;
  *minZ = *maxZ = first.z;
  for (const CVertex3D& v : vertices_) {
    *minX = std::min(*minX, v.pos.x);
    *maxX = std::max(*maxX, v.pos.x);
    *minY = std::min(*minY, v.pos.y);
    *maxY = std::max(*maxY, v.pos.y);
    *minZ = std::min(*minZ, v.pos.z);
    *maxZ = std::max(*maxZ, v.pos.z);
  }
}

void CVertices3D::Normalize(double size) {
  double m = 0.0;
  // The radius is measured from the origin, not from the middle of the shape, so an off-centre
  // shape needs Center first. With the farthest vertex at 4 and size 2, k is 0.5.
  for (const CVertex3D& v : vertices_) m = std::max(m, v.pos.Size());
  if (m == 0.0) return;
  const double k = (1.0 / m) * size;
  for (CVertex3D& v : vertices_) v.pos.Mul(k);
}

void CVertices3D::Mul(double a, double b, double c) {
  for (CVertex3D& v : vertices_) {
    v.pos.x *= a;
    v.pos.y *= b;
    v.pos.z *= c;
  }
}

void CVertices3D::Move(double a, double b, double c) {
  for (CVertex3D& v : vertices_) {
    v.pos.x += a;
    v.pos.y += b;
    v.pos.z += c;
  }
}

void CVertices3D::Center() {
  double x, y, z;
  GetGravity(&x, &y, &z);
  Move(-x, -y, -z);
}

void CVertices3D::Mirror(bool x, bool y, bool z) {
  double x0, x1, y0, y1, z0, z1;
  // Taken before the loop starts moving vertices. Each one is reflected within the original
  // bounds, which stay the same: in a range of 1 to 5, x = 2 becomes 5 - (2 - 1) = 4.
  GetBound(&x0, &x1, &y0, &y1, &z0, &z1);
  for (CVertex3D& v : vertices_) {
    if (x) v.pos.x = x1 - (v.pos.x - x0);
    if (y) v.pos.y = y1 - (v.pos.y - y0);
    if (z) v.pos.z = z1 - (v.pos.z - z0);
  }
}

void CVertices3D::Rotate90(bool x, bool y, bool z) {
  // Not rounded to 0: turned models keep these tiny offsets.
  const double k = std::cos(kPi / 2);
  for (CVertex3D& v : vertices_) {
    CVector3& p = v.pos;
    // A quarter turn about X takes (x, y, z) to (x, -z, y), apart from the tiny k terms. Set
    // receives finished values, so old coordinates are used throughout. Several flags act one
    // after another, X then Y then Z, on the already turned point.
    if (x) p.Set(p.x, p.y * k - p.z, p.z * k + p.y);
    if (y) p.Set(p.x * k - p.z, p.y, p.z * k + p.x);
    if (z) p.Set(p.x * k - p.y, p.y * k + p.x, p.z);
  }
}

void CVertices3D::SetBox(double w, double h, double d, TBpp32 color) {
  const double a = w / 2;
  const double b = d / 2;
  // The box stands on y = 0 and is centred in x and z.
  SetBound(-a, a, 0.0, h, -b, b, color);
}

void CVertices3D::SetPlaneXZ(double w, double d, int divX, int divZ, TBpp32 color) {
  Clear();
  divX = ClampDivisions(divX);
  divZ = ClampDivisions(divZ);
  // Without cells in one direction the list stays empty. Otherwise n cells need n + 1 points: w =
  // 4 and divX = 2 give x = -2, 0, 2. Point j of row i has index i * (divX + 1) + j.
  if (divX > 0 && divZ > 0) {
    vertices_.reserve(size_t(divX + 1) * size_t(divZ + 1));
    for (int i = 0; i <= divZ; ++i) {
      for (int j = 0; j <= divX; ++j) Add((w / divX) * j - w / 2, 0.0, (d / divZ) * i - d / 2, color, 0.0, 0.0);
    }
  }
  AddClose();
}

void CVertices3D::SetRoof(double w, double h, double d, double ridge, TBpp32 color) {
  Clear();
  const double a = w / 2;
  // ridge runs from 0 at the +z edge to 1 at the -z edge, with 0.5 in the middle. For d = 4 and
  // ridge = 0.25 the ridge line lies at z = 1. It takes indices 0 and 1, ahead of the four base
  // corners.
  const double zr = (0.5 - ridge) * d;
  Add(-a, h, zr, color, 0.0, 0.0);
  Add(a, h, zr, color, 0.0, 0.0);
  Add(-a, 0.0, -d / 2, color, 0.0, 0.0);
  Add(a, 0.0, -d / 2, color, 0.0, 0.0);
  Add(-a, 0.0, d / 2, color, 0.0, 0.0);
  Add(a, 0.0, d / 2, color, 0.0, 0.0);
  AddClose();
}

void CVertices3D::SetStairway(double w, double stepH, double stepD, int steps, TBpp32 color) {
  Clear();
  steps = ClampDivisions(steps);
  vertices_.reserve(size_t(steps) * 8);
  const double a = w / 2;
  for (int k = 0; k < steps; ++k) {
    const double y0 = k * stepH;
    const double y1 = (k + 1) * stepH;
    const double z0 = k * stepD;
    const double z1 = (k + 1) * stepD;
    // Step k owns indices 8k to 8k + 7: four for the upright face at z0, then four for the tread
    // at y1. The edge they share is stored twice, once per face.
    Add(-a, y1, z0, color, 0.0, 0.0);
    Add(a, y1, z0, color, 0.0, 0.0);
    Add(a, y0, z0, color, 0.0, 0.0);
    Add(-a, y0, z0, color, 0.0, 0.0);
    Add(-a, y1, z1, color, 0.0, 0.0);
    Add(a, y1, z1, color, 0.0, 0.0);
    Add(a, y1, z0, color, 0.0, 0.0);
    Add(-a, y1, z0, color, 0.0, 0.0);
  }
  AddClose();
}

void CVertices3D::SetBound(double x1, double x2, double y1, double y2, double z1, double z2, TBpp32 color) {
  Clear();
  // The y2 corners come first, then the y1 corners in the same circuit, so index i + 4 lies
  // opposite index i along y.
  Add(x1, y2, z2, color, 0.0, 0.0);
  Add(x2, y2, z2, color, 0.0, 0.0);
  Add(x2, y2, z1, color, 0.0, 0.0);
  Add(x1, y2, z1, color, 0.0, 0.0);
  Add(x1, y1, z2, color, 0.0, 0.0);
  Add(x2, y1, z2, color, 0.0, 0.0);
  Add(x2, y1, z1, color, 0.0, 0.0);
  Add(x1, y1, z1, color, 0.0, 0.0);
  AddClose();
}

}  // namespace neet
