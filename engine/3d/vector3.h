#pragma once
// Points and directions of the 3D scenes, a plane through three points and
// two triangle helpers. Doubles throughout; angles in radians.
//
// Rotation signs: RotateArroundX and RotateArroundY turn the opposite way to
// RotateArroundZ for the same positive angle (see the formulas below); the
// matrices of matrix44.h reproduce exactly these turns, and the camera and
// the object poses rely on them.
namespace neet {

struct CVector3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr CVector3() = default;
  constexpr CVector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  explicit CVector3(const CVector3* v) : x(v->x), y(v->y), z(v->z) {}
  friend constexpr bool operator==(const CVector3&, const CVector3&) = default;

  void Set(double x_, double y_, double z_) {
    x = x_;
    y = y_;
    z = z_;
  }
  void Set(const CVector3* v) { *this = *v; }

  void Add(const CVector3* a) {
    x += a->x;
    y += a->y;
    z += a->z;
  }
  void Sub(const CVector3* a) {
    x -= a->x;
    y -= a->y;
    z -= a->z;
  }
  void Mul(double s) {
    x *= s;
    y *= s;
    z *= s;
  }
  double DotProduct(const CVector3* a) const { return x * a->x + y * a->y + z * a->z; }
  // this = a × b (right-handed).
  void CrossProduct(const CVector3* a, const CVector3* b);
  // this = (a − p) × (b − a); its z is the signed area of the screen triangle
  // p, a, b that picking tests.
  void CrossProduct(const CVector3* p, const CVector3* a, const CVector3* b);
  // this = d − 2 (d · n) n: d reflected at a plane of unit normal n (n is
  // taken as given, not normalised).
  void GetRefrect(const CVector3* d, const CVector3* n);
  void Inverse() {
    x = -x;
    y = -y;
    z = -z;
  }
  double Size() const;
  double Sqr() const { return x * x + y * y + z * z; }
  // Scales to length len (a negative len reverses); a zero vector stays zero.
  void SetSize(double len);
  // Length of a − this.
  double Distance(const CVector3* a) const;
  // The point where the ray o + t·d (t > 0) meets the plane through p with
  // normal n, into this. Neither n nor d is normalised. False, this
  // unchanged, when the ray is parallel to the plane or the hit is at or
  // behind o.
  bool GetPlaneIntersect(const CVector3* p, const CVector3* n, const CVector3* o, const CVector3* d);

  // With c = cos a, s = sin a:
  //   X: (x, y c + z s, z c − y s)
  //   Y: (x c − z s, y, z c + x s)
  //   Z: (x c − y s, x s + y c, z)
  void RotateArroundX(double a);
  void RotateArroundY(double a);
  void RotateArroundZ(double a);
};

// The plane through P0, P1, P2. Its normal n = (P1 − P0) × (P2 − P1) is
// derived on every use.
class CPlane3 {
 public:
  void Set(const CVector3* p0, const CVector3* p1, const CVector3* p2);
  // Sign of n · p (p itself, not p − P0): 1, −1 or 0.
  int WitchSide(const CVector3* p) const;
  // Where the ray from o along d meets the plane, into out; n and d are
  // normalised first. False, out unchanged, when the ray is parallel to the
  // plane (a degenerate plane included) or the hit is at or behind o.
  bool HitToLine(CVector3* out, const CVector3* o, const CVector3* d) const;
  // True when p lies inside the triangle P0 P1 P2 or on its edges.
  bool IsInside(const CVector3* p) const;
  // Always 0.
  double Length(const CVector3* p) const;

  CVector3 p0;
  CVector3 p1;
  CVector3 p2;

 private:
  CVector3 Normal() const;
};

// Solves p = s·a + t·b in the x-y plane (z ignored). Returns the determinant
// a.x b.y − a.y b.x; when it is 0 (a and b parallel) s = t = 0.
double CVector3GetST(double* s, double* t, const CVector3* a, const CVector3* b, const CVector3* p);

// Triangle a b c against triangle q0 q1 q2. Sides are signs of n · point
// (n the unnormalised normal of q, the points themselves). False when a, b, c
// all lie strictly on one side. Otherwise the first edge (a b, b c, c a)
// whose ends lie on opposite sides is cast with HitToLine from its first end
// along its second end taken as a direction; on a hit h the result is true
// when the dot products (b − a)·(h − b), (c − b)·(h − c), (a − c)·(h − a) are
// all ≥ 0 or all < 0. An edge that misses passes to the next; no hit: false.
bool CVector3HitTest(const CVector3* a, const CVector3* b, const CVector3* c, const CVector3* q0,
                     const CVector3* q1, const CVector3* q2);

}  // namespace neet
