/*
 * Builds and applies the matrices that place an object. The elementary setters start from
 * Initialize and write just the entries that differ from identity, so nothing of an earlier pose
 * survives. SetRotorMatrixMul chains them with GetMul: two turns, a roll, a move and an optional
 * scale, in an order that fixes what the angles mean. Transform is for points, RotTransform for
 * directions, which a move must not shift.
 */
#include "engine/3d/matrix44.h"

#include <cmath>

namespace neet {

void C44Matrix::Initialize() {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
  }
}

void C44Matrix::SetMove(double x, double y, double z) {
  Initialize();
  AddMove(x, y, z);
}

// Two calls do not add up: x = 1 followed by x = 2 leaves a translation of 2.
void C44Matrix::AddMove(double x, double y, double z) {
  m[3][0] = x;
  m[3][1] = y;
  m[3][2] = z;
}

void C44Matrix::SetMul(double sx, double sy, double sz) {
  Initialize();
  m[0][0] = sx;
  m[1][1] = sy;
  m[2][2] = sz;
}

void C44Matrix::SetXRotation(double a) {
  Initialize();
  const double c = std::cos(a);
  const double s = std::sin(a);
  m[1][1] = c;
  m[1][2] = -s;
  m[2][1] = s;
  m[2][2] = c;
}

void C44Matrix::SetYRotation(double a) {
  Initialize();
  const double c = std::cos(a);
  const double s = std::sin(a);
  m[0][0] = c;
  m[0][2] = s;
  m[2][0] = -s;
  m[2][2] = c;
}

void C44Matrix::SetZRotation(double a) {
  Initialize();
  const double c = std::cos(a);
  const double s = std::sin(a);
  m[0][0] = c;
  m[0][1] = s;
  m[1][0] = -s;
  m[1][1] = c;
}

// The axis must have length 1, otherwise the result is in general no pure turn. For the unit x and
// y axes it equals SetXRotation(a) and SetYRotation(a), but for the unit z axis it equals
// SetZRotation(−a).
void C44Matrix::SetRotation(double kx, double ky, double kz, double a) {
  Initialize();
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double t = 1.0 - c;
  m[0][0] = t * kx * kx + c;
  m[0][1] = t * kx * ky - s * kz;
  m[0][2] = t * kx * kz + s * ky;
  m[1][0] = t * kx * ky + s * kz;
  m[1][1] = t * ky * ky + c;
  m[1][2] = t * ky * kz - s * kx;
  m[2][0] = t * kx * kz - s * ky;
  m[2][1] = t * ky * kz + s * kx;
  m[2][2] = t * kz * kz + c;
}

void C44Matrix::GetMul(const C44Matrix* a, const C44Matrix* b) {
  // The product is collected apart, since writing into m at once would overwrite entries still to
  // be read when a or b is this matrix, as with pose below.
  double out[4][4];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      out[r][c] = a->m[r][0] * b->m[0][c] + a->m[r][1] * b->m[1][c] + a->m[r][2] * b->m[2][c] +
                  a->m[r][3] * b->m[3][c];
    }
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] = out[r][c];
  }
}

void C44Matrix::Transform(const CVector3* p, CVector3* out) const {
  const double x = p->x;
  const double y = p->y;
  const double z = p->z;
  out->x = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
  out->y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
  out->z = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
}

void C44Matrix::RotTransform(const CVector3* p, CVector3* out) const {
  const double x = p->x;
  const double y = p->y;
  const double z = p->z;
  out->x = x * m[0][0] + y * m[1][0] + z * m[2][0];
  out->y = x * m[0][1] + y * m[1][1] + z * m[2][1];
  out->z = x * m[0][2] + y * m[1][2] + z * m[2][2];
}

// A column of length 2 has the sum of squares 4 and ends with length 0.5.
void C44Matrix::Normalize() {
  for (int c = 0; c < 3; ++c) {
    const double s = m[0][c] * m[0][c] + m[1][c] * m[1][c] + m[2][c] * m[2][c];
    if (s == 0.0) continue;
    for (int r = 0; r < 3; ++r) m[r][c] /= s;
  }
}

void C44Matrix::SetRotorMatrix(const CVector3* c, double ax, double ay, double az) {
  SetRotorMatrixMul(c, ax, ay, az, 1.0, 1.0, 1.0);
}

void C44Matrix::SetRotorMatrixMul(const CVector3* c, double ax, double ay, double az, double sx, double sy,
                                  double sz) {
  C44Matrix x, y, xy, roll, move;
  x.SetXRotation(ax);
  y.SetYRotation(ay);
  xy.GetMul(&x, &y);
  // Row 2 of X · Y: where the object's own z axis points after the two turns.
  roll.SetRotation(xy.m[2][0], xy.m[2][1], xy.m[2][2], az);
  move.SetMove(c->x, c->y, c->z);
  C44Matrix pose;
  pose.GetMul(&xy, &roll);
  // The move comes last, so the turns do not swing the position and row 3 ends as c.
  pose.GetMul(&pose, &move);
  if (sx == 1.0 && sy == 1.0 && sz == 1.0) {
    *this = pose;
    return;
  }
  C44Matrix scale;
  scale.SetMul(sx, sy, sz);
  // The scale acts along the object's own axes, before any turn; row 3 of pose passes through
  // unscaled.
  GetMul(&scale, &pose);
}

void C44Matrix::SetShadowMatrix() {
  Initialize();
  m[1][1] = 0.0;
}

void C44Matrix::SetSpecularMatrix() {
  Initialize();
  // A point at y = 3 goes to −3, which also reverses the winding of faces as seen.
  m[1][1] = -1.0;
}

}  // namespace neet
