/*
 * Fills face lists for the primitive shapes and derives normals from them. The builders write bare
 * indices, so they fit only vertices laid out by the matching builder with the same division
 * counts. Corner order carries the outward side: SetFaceNormal reads it and Inverse flips it.
 * Normals therefore have to be computed after the faces and vertices are final.
 */
#include "engine/3d/mesh3d.h"

#include <utility>

namespace neet {

int FaceCorners(const CFace3D& face, const CVertices3D& vertices, CVector3* pos) {
  if (face.num != 3 && face.num != 4) return 0;
  for (int k = 0; k < face.num; ++k) {
    const CVertex3D* v = vertices.Vertex(face.idx[k]);
    // Earlier corners may already be in pos at this point, so only the return value tells whether
    // pos can be used.
    if (!v) return 0;
    pos[k] = v->pos;
  }
  return face.num;
}

bool FaceValid(const CFace3D& face, const CVertices3D& vertices) {
  CVector3 pos[4];
  return FaceCorners(face, vertices, pos) != 0;
}

void CMesh3D::Copy(const CMesh3D* src) {
  // Without this test Clear would empty the source too. A null src leaves an empty list.
  if (src == this) return;
  Clear();
  if (src) faces_ = src->faces_;
}

CFace3D* CMesh3D::Add() {
  faces_.emplace_back();
  // The pointer holds only until the list next grows or is cleared.
  return &faces_.back();
}

CFace3D* CMesh3D::Add(const CFace3D* f) {
  faces_.push_back(*f);
  return &faces_.back();
}

CFace3D* CMesh3D::Add(int a, int b, int c) {
  CFace3D* f = Add();
  f->num = 3;
  f->idx[0] = a;
  f->idx[1] = b;
  f->idx[2] = c;
  return f;
}

CFace3D* CMesh3D::Add(int a, int b, int c, int d) {
  CFace3D* f = Add(a, b, c);
  f->num = 4;
  f->idx[3] = d;
  return f;
}

void CMesh3D::SetBox4() {
  Clear();
  // Neighbouring faces walk their shared edge in opposite directions, such as 1 to 2 here and 2 to
  // 1 in the next face, which keeps all normals on the outer side.
  Add(0, 1, 2, 3);
  Add(1, 5, 6, 2);
  Add(3, 2, 6, 7);
  Add(3, 7, 4, 0);
  Add(1, 0, 4, 5);
  Add(4, 7, 6, 5);
}

void CMesh3D::SetBox3() {
  Clear();
  // Each pair is one quad (a b c d) of SetBox4, cut into (a b c) and (c d a).
  static constexpr int kTriangles[12][3] = {{0, 1, 2}, {2, 3, 0}, {1, 5, 6}, {6, 2, 1}, {3, 2, 6}, {6, 7, 3},
                                            {3, 7, 4}, {4, 0, 3}, {1, 0, 4}, {4, 5, 1}, {4, 7, 6}, {6, 5, 4}};
  for (const auto& t : kTriangles) Add(t[0], t[1], t[2]);
}

void CMesh3D::SetPlane4(int divX, int divZ) {
  Clear();
  divX = ClampDivisions(divX);
  divZ = ClampDivisions(divZ);
  faces_.reserve(size_t(divX) * size_t(divZ));
  for (int i = 0; i < divZ; ++i) {
    for (int j = 0; j < divX; ++j) {
      // A row has divX + 1 vertices. With divX = 2, i = 1 and j = 1, n is 4 and the quad is (4, 5,
      // 8, 7).
      const int n = i * (divX + 1) + j;
      Add(n, n + 1, n + divX + 2, n + divX + 1);
    }
  }
}

void CMesh3D::SetRoof() {
  Clear();
  Add(0, 1, 3, 2);
  Add(2, 3, 5, 4);
  Add(1, 0, 4, 5);
  Add(0, 2, 4);
  Add(1, 5, 3);
}

void CMesh3D::SetStairway(int steps) {
  Clear();
  steps = ClampDivisions(steps);
  faces_.reserve(size_t(steps) * 2);
  for (int k = 0; k < steps; ++k) {
    // Steps share no vertices: step 1 uses 8 to 11 for the riser and 12 to 15 for the tread.
    Add(8 * k, 8 * k + 1, 8 * k + 2, 8 * k + 3);
    Add(8 * k + 4, 8 * k + 5, 8 * k + 6, 8 * k + 7);
  }
}

void CMesh3D::SetFaceNormal(const CVertices3D* v) {
  for (CFace3D& f : faces_) {
    CVector3 p[4];
    // Zeroed first so that a refused face does not keep an outdated normal.
    f.normal = CVector3();
    if (!FaceCorners(f, *v, p)) continue;
    CVector3 a = p[1];
    a.Sub(&p[0]);
    CVector3 b = p[2];
    b.Sub(&p[1]);
    f.normal.CrossProduct(&a, &b);
    f.normal.SetSize(1.0);
  }
}

void CMesh3D::Inverse() {
  for (CFace3D& f : faces_) {
    if (f.num == 4) {
      // Corner 0 stays first in a quad, while a triangle swaps its ends. Stored normals still
      // point the old way until SetFaceNormal runs again.
      std::swap(f.idx[1], f.idx[3]);
    } else if (f.num == 3) {
      std::swap(f.idx[0], f.idx[2]);
    }
  }
}

}  // namespace neet
