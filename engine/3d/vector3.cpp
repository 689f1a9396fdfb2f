/*
 * Vector arithmetic for points and directions, with plane and triangle tests built on the same few
 * file-local helpers. CPlane3 stores three points and works out its normal when asked, so changing
 * a point needs no refresh. The ray tests solve for a parameter t along the ray and write their
 * output once a hit is certain. Zero lengths and zero determinants are compared exactly, without a
 * tolerance, so nearly parallel input still divides by a very small number.
 */
#include "engine/3d/vector3.h"

#include <cmath>

namespace neet {

namespace {

CVector3 Minus(const CVector3& a, const CVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

CVector3 Cross(const CVector3& a, const CVector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const CVector3& a, const CVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

// The product is complete before it is assigned, so a or b may be this vector.
void CVector3::CrossProduct(const CVector3* a, const CVector3* b) { *this = Cross(*a, *b); }

void CVector3::CrossProduct(const CVector3* p, const CVector3* a, const CVector3* b) {
  *this = Cross(Minus(*a, *p), Minus(*b, *a));
}

void CVector3::GetRefrect(const CVector3* d, const CVector3* n) {
  // k is twice the part of d along n. For d = (1, -1, 0) and n = (0, 1, 0) it is -2, giving (1, 1,
  // 0).
  const double k = 2.0 * Dot(*d, *n);
  *this = {d->x - k * n->x, d->y - k * n->y, d->z - k * n->z};
}

double CVector3::Size() const { return std::sqrt(Sqr()); }

void CVector3::SetSize(double len) {
  const double size = Size();
  if (size != 0.0) Mul(len / size);
}

double CVector3::Distance(const CVector3* a) const { return Minus(*a, *this).Size(); }

bool CVector3::GetPlaneIntersect(const CVector3* p, const CVector3* n, const CVector3* o, const CVector3* d) {
  const double den = Dot(*n, *d);
  if (den == 0.0) return false;
  // With the plane y = 0, o at height 4 and d = (0, -2, 0), t = -4 / -2 = 2. As d is not
  // normalised, t counts lengths of d.
  const double t = -Dot(*n, Minus(*o, *p)) / den;
  if (!(t > 0.0)) return false;
  *this = {o->x + t * d->x, o->y + t * d->y, o->z + t * d->z};
  return true;
}

void CVector3::RotateArroundX(double a) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  // Kept in a temporary because the z line still needs the old y; the other two turns do the same
  // for x.
  const double ny = y * c + z * s;
  z = z * c - y * s;
  y = ny;
}

void CVector3::RotateArroundY(double a) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double nx = x * c - z * s;
  z = z * c + x * s;
  x = nx;
}

void CVector3::RotateArroundZ(double a) {
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double nx = x * c - y * s;
  y = x * s + y * c;
  x = nx;
}

void CPlane3::Set(const CVector3* a, const CVector3* b, const CVector3* c) {
  p0 = *a;
  p1 = *b;
  p2 = *c;
}

CVector3 CPlane3::Normal() const { return Cross(Minus(p1, p0), Minus(p2, p1)); }

int CPlane3::WitchSide(const CVector3* p) const { return Sign(Dot(Normal(), *p)); }

bool CPlane3::HitToLine(CVector3* out, const CVector3* o, const CVector3* d) const {
  CVector3 n = Normal();
  // A degenerate plane has a zero normal, which SetSize leaves at zero, so den becomes 0 and the
  // call fails instead of dividing. A zero d ends the same way.
  n.SetSize(1.0);
  CVector3 dir = *d;
  dir.SetSize(1.0);
  const double den = Dot(n, dir);
  if (den == 0.0) return false;
  const double t = -Dot(n, Minus(*o, p0)) / den;
  if (!(t > 0.0)) return false;
  *out = {o->x + t * dir.x, o->y + t * dir.y, o->z + t * dir.z};
  return true;
}

bool CPlane3::IsInside(const CVector3* p) const {
  // For p in the plane, the three products lie along the normal, each telling on which side of one
  // edge p is. Strictly inside, they point the same way and the pairwise dots are positive. If
  // just c3 is reversed, d12 is positive and d23 negative, so d12 * d23 rejects p.
  const CVector3 c1 = Cross(Minus(p1, p0), Minus(*p, p1));
  const CVector3 c2 = Cross(Minus(p2, p1), Minus(*p, p2));
  const CVector3 c3 = Cross(Minus(p0, p2), Minus(*p, p0));
  const double d12 = Dot(c1, c2);
  const double d23 = Dot(c2, c3);
  const double d31 = Dot(c3, c1);
  return d12 * d23 >= 0 && d12 * d31 >= 0 && d23 * d31 >= 0 && d12 * d23 * d31 >= 0;
}

double CPlane3::Length(const CVector3* /*p*/) const { return 0.0; }

double CVector3GetST(double* s, double* t, const CVector3* a, const CVector3* b, const CVector3* p) {
  // Cramer's rule: a = (2, 0), b = (0, 4) and p = (1, 1) give det 8, s = 4 / 8 = 0.5 and t = 2 / 8
  // = 0.25.
  const double det = a->x * b->y - a->y * b->x;
  if (det != 0.0) {
    *s = (b->y * p->x - b->x * p->y) / det;
    *t = (a->x * p->y - a->y * p->x) / det;
  } else {
    *s = 0.0;
    *t = 0.0;
  }
  return det;
}

bool CVector3HitTest(const CVector3* a, const CVector3* b, const CVector3* c, const CVector3* q0,
                     const CVector3* q1, const CVector3* q2) {
  CPlane3 q;
  q.Set(q0, q1, q2);
  const CVector3* pts[3] = {a, b, c};
  int side[3];
  for (int i = 0; i < 3; ++i) side[i] = q.WitchSide(pts[i]);
  // A corner with side 0 is not rejected here. With sides 1, 0, 1, though, no pair is opposite, so
  // the loop finds no edge and the result is still false.
  if (side[0] * side[1] > 0 && side[1] * side[2] > 0 && side[2] * side[0] > 0) return false;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (side[i] * side[j] >= 0) continue;
    CVector3 h;
    if (!q.HitToLine(&h, pts[i], pts[j])) continue;
    const double e1 = Dot(Minus(*b, *a), Minus(h, *b));
    const double e2 = Dot(Minus(*c, *b), Minus(h, *c));
    const double e3 = Dot(Minus(*a, *c), Minus(h, *a));
    return (e1 >= 0 && e2 >= 0 && e3 >= 0) || (e1 < 0 && e2 < 0 && e3 < 0);
  }
  return false;
}

}  // namespace neet
