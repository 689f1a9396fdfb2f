/*
 * Checks the vector and plane arithmetic on small inputs whose results can be worked out by hand.
 * The vector tests let a vector overwrite itself with a scaled, crossed, reflected or intersected
 * result, while the plane tests build a plane from three points and put lines and points against
 * it. Outputs often start at a marker such as 7, 9 or -1, so a miss that must keep the old value
 * can be told from a failure that must write zero.
 */
#include "engine/3d/vector3.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(Vector3, SetSizeScalesReversesAndKeepsZero) {
  CVector3 zero;
  zero.SetSize(5);
  EXPECT_EQ(zero.Sqr(), 0.0);
  // The length is 5, so size -1 divides by 5 and flips the sign: 3 becomes -0.6 and 4 becomes
  // -0.8.
  CVector3 v(3, 0, 4);
  v.SetSize(-1);
  EXPECT_DOUBLE_EQ(v.x, -0.6);
  EXPECT_DOUBLE_EQ(v.z, -0.8);
}

TEST(Vector3, CrossProductsAndReflection) {
  CVector3 x(1, 0, 0), y(0, 1, 0), v;
  v.CrossProduct(&x, &y);
  EXPECT_EQ(v.z, 1.0);
  // (a − p) × (b − a): the z component is the signed area used by picking.
  CVector3 p(0, 0, 0), a(2, 0, 0), b(2, 3, 0);
  // (2, 0, 0) × (0, 3, 0) has z = 2·3 = 6, twice the area of the triangle; swapping a and b would
  // turn the sign.
  v.CrossProduct(&p, &a, &b);
  EXPECT_EQ(v.z, 6.0);
  CVector3 d(1, -1, 0), n(0, 1, 0);
  // d·n = -1, so d - 2(d·n)n = (1, 1, 0): the part along the normal flips and the rest stays.
  v.GetRefrect(&d, &n);
  EXPECT_EQ(v.x, 1.0);
  EXPECT_EQ(v.y, 1.0);
}

TEST(Vector3, PlaneIntersectDoesNotNormaliseTheDirection) {
  CVector3 p, n(0, 0, 1), o(0, 0, -4), d(0, 0, 2), v(9, 9, 9);
  ASSERT_TRUE(v.GetPlaneIntersect(&p, &n, &o, &d));
  EXPECT_EQ(v.z, 0.0);
  // Parallel and behind leave v alone.
  CVector3 along(1, 0, 0), back(0, 0, -1), w(9, 9, 9);
  EXPECT_FALSE(w.GetPlaneIntersect(&p, &n, &o, &along));
  EXPECT_FALSE(w.GetPlaneIntersect(&p, &n, &o, &back));
  EXPECT_EQ(w.x, 9.0);
}

TEST(Plane3, HitToLineMissesParallelBehindAndDegenerate) {
  CVector3 a(0, 0, 5), b(1, 0, 5), c(1, 1, 5);
  CPlane3 plane;
  plane.Set(&a, &b, &c);
  CVector3 o(0.25, 0.5, 0), out(7, 7, 7);
  CVector3 forward(0, 0, 3), sideways(1, 0, 0), backward(0, 0, -1);
  // The line reaches z = 5 after 5/3 of the direction, and x stays at 0.25 because the direction
  // has no x part.
  ASSERT_TRUE(plane.HitToLine(&out, &o, &forward));
  EXPECT_DOUBLE_EQ(out.z, 5.0);
  EXPECT_DOUBLE_EQ(out.x, 0.25);
  out.Set(7, 7, 7);
  EXPECT_FALSE(plane.HitToLine(&out, &o, &sideways));
  EXPECT_FALSE(plane.HitToLine(&out, &o, &backward));
  CVector3 c2(2, 0, 5);  // collinear: no normal
  CPlane3 flat;
  flat.Set(&a, &b, &c2);
  EXPECT_FALSE(flat.HitToLine(&out, &o, &forward));
  EXPECT_EQ(out.x, 7.0);
  EXPECT_EQ(plane.Length(&o), 0.0);
}

TEST(Plane3, SideAndInsideTests) {
  CVector3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
  CPlane3 plane;
  // The order a, b, c gives a normal along +z, so points with positive z count as side 1.
  plane.Set(&a, &b, &c);
  const struct {
    CVector3 p;
    bool inside;
    int side;
  } cases[] = {
      {{1, 1, 0}, true, 0},    {{2, 2, 0}, true, 0},      // on the hypotenuse
      {{0, 0, 0}, true, 0},    {{3, 3, 0}, false, 0},     // a corner; outside
      {{-1, 1, 0}, false, 0},  {{1, 1, 2}, false, 1},     // off the plane: not inside
      {{1, 1, -2}, false, -1},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(plane.IsInside(&t.p), t.inside) << t.p.x << "," << t.p.y;
    EXPECT_EQ(plane.WitchSide(&t.p), t.side) << t.p.z;
  }
}

TEST(Vector3, GetSTSolvesInThePlaneOrGivesZero) {
  CVector3 a(2, 0, 9), b(1, 1, 9), p(5, 3, 0);
  double s = -1, t = -1;
  // The returned value is the determinant of the x and y parts, 2·1 - 0·1 = 2; the z of 9 takes no
  // part.
  EXPECT_EQ(CVector3GetST(&s, &t, &a, &b, &p), 2.0);
  EXPECT_DOUBLE_EQ(s, 1.0);  // 1·(2, 0) + 3·(1, 1) = (5, 3)
  EXPECT_DOUBLE_EQ(t, 3.0);
  CVector3 parallel(4, 0, 0);
  // (2, 0) and (4, 0) give a determinant of 0, and s and t are overwritten with 0 rather than left
  // at 1 and 3.
  EXPECT_EQ(CVector3GetST(&s, &t, &a, &parallel, &p), 0.0);
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(t, 0.0);
}

TEST(Vector3, HitTestOfTriangles) {
  // q lies in z = 0 with normal +z.
  CVector3 q0(-1, -1, 0), q1(1, -1, 0), q2(0, 1, 0);
  CVector3 a(0, 0, -1), b(0, 0, 1), c(1, 0, 1);
  // The edge from a to b crosses z = 0 at the origin, which lies inside q.
  EXPECT_TRUE(CVector3HitTest(&a, &b, &c, &q0, &q1, &q2));
  CVector3 above(0, 0, 0.5);
  EXPECT_FALSE(CVector3HitTest(&above, &b, &c, &q0, &q1, &q2));
  // The hit on q's plane at z = 5 gives dot products of mixed signs.
  CVector3 r0(-1, -1, 5), r1(1, -1, 5), r2(0, 1, 5);
  EXPECT_FALSE(CVector3HitTest(&a, &b, &c, &r0, &r1, &r2));
}

}  // namespace
}  // namespace neet
