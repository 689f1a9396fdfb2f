#pragma once
// 4 × 4 matrices of the 3D scenes, for row vectors multiplied from the left:
// p′ = p · M. Rows 0..2 hold the linear part, row 3 the translation
// (m[3][0..2]); column 3 stays (0, 0, 0, 1) in every matrix built here and no
// homogeneous divide is ever made. GetMul(A, B) is A · B, so A acts first.
//
// The rotation setters reproduce the turns of CVector3: p · SetXRotation(a)
// equals p.RotateArroundX(a), and likewise for Y and Z.
#include "engine/3d/vector3.h"

namespace neet {

class C44Matrix {
 public:
  C44Matrix() { Initialize(); }

  // Identity.
  void Initialize();
  void Set(const C44Matrix* a) { *this = *a; }
  // Identity with row 3 = (x, y, z, 1).
  void SetMove(double x, double y, double z);
  // Replaces the translation only; every other entry is kept.
  void AddMove(double x, double y, double z);
  // Diagonal (sx, sy, sz, 1).
  void SetMul(double sx, double sy, double sz);
  void SetXRotation(double a);
  void SetYRotation(double a);
  void SetZRotation(double a);
  // Turn by a about the axis k (not normalised here).
  void SetRotation(double kx, double ky, double kz, double a);
  // this = a · b; a or b may be this matrix.
  void GetMul(const C44Matrix* a, const C44Matrix* b);
  // out = p · M with the translation; out may be p.
  void Transform(const CVector3* p, CVector3* out) const;
  // out = p · M without the translation; out may be p.
  void RotTransform(const CVector3* p, CVector3* out) const;
  // Divides each of the columns 0..2 of the linear part by its sum of
  // squares (not its length); an all-zero column is left alone.
  void Normalize();
  // The pose of an object at c: turned about x by ax, then about y by ay,
  // then rolled by az about its own z axis as the first two turns left it,
  // then moved to c.
  void SetRotorMatrix(const CVector3* c, double ax, double ay, double az);
  // The same pose with a scale (sx, sy, sz) applied first; the roll axis
  // still comes from the two turns alone.
  void SetRotorMatrixMul(const CVector3* c, double ax, double ay, double az, double sx, double sy, double sz);
  // Flattens every point onto y = 0.
  void SetShadowMatrix();
  // Mirrors y.
  void SetSpecularMatrix();

  // Entry in row r, column c.
  double m[4][4];
};

}  // namespace neet
