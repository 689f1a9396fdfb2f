#include "engine/3d/matrix44.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace neet {
namespace {

void ExpectNear(const CVector3& a, const CVector3& b, double eps = 1e-9) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

CVector3 Apply(const C44Matrix& m, CVector3 p) {
  m.Transform(&p, &p);
  return p;
}

TEST(Matrix44, RotationSettersMatchTheVectorTurns) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-100, 100), angle(-7, 7);
  for (int i = 0; i < 50; ++i) {
    const CVector3 p(coord(rng), coord(rng), coord(rng));
    const double a = angle(rng);
    C44Matrix m;
    CVector3 v = p;
    m.SetXRotation(a);
    v.RotateArroundX(a);
    ExpectNear(Apply(m, p), v);
    v = p;
    m.SetYRotation(a);
    v.RotateArroundY(a);
    ExpectNear(Apply(m, p), v);
    v = p;
    m.SetZRotation(a);
    v.RotateArroundZ(a);
    ExpectNear(Apply(m, p), v);
  }
  // X and Y turn opposite to Z: a quarter turn about x takes +y to −z.
  C44Matrix x;
  x.SetXRotation(std::acos(-1.0) / 2);
  ExpectNear(Apply(x, {0, 1, 0}), {0, 0, -1});
}

TEST(Matrix44, ProductActsLeftFirstAndAliasesSafely) {
  C44Matrix move, turn, both;
  move.SetMove(1, 2, 3);
  turn.SetZRotation(0.7);
  both.GetMul(&move, &turn);
  const CVector3 p(4, -5, 6);
  ExpectNear(Apply(both, p), Apply(turn, Apply(move, p)));
  C44Matrix aliased = move;
  aliased.GetMul(&aliased, &turn);
  ExpectNear(Apply(aliased, p), Apply(both, p));
  aliased = turn;
  aliased.GetMul(&move, &aliased);
  ExpectNear(Apply(aliased, p), Apply(both, p));
  // Transform and RotTransform into their own input.
  CVector3 q = p;
  both.RotTransform(&q, &q);
  ExpectNear(q, Apply(turn, p));
}

TEST(Matrix44, AddMoveReplacesOnlyTheTranslation) {
  C44Matrix a, b;
  a.AddMove(5, 6, 7);
  b.SetMove(5, 6, 7);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(a.m[r][c], b.m[r][c]);
  }
  C44Matrix turn;
  turn.SetYRotation(0.3);
  turn.AddMove(1, 1, 1);
  turn.AddMove(-2, 0, 4);  // set, not added
  CVector3 v(1, 2, 3);
  v.RotateArroundY(0.3);
  const CVector3 move(-2, 0, 4);
  v.Add(&move);
  ExpectNear(Apply(turn, {1, 2, 3}), v);
}

TEST(Matrix44, PoseRollsAboutTheTurnedZAxis) {
  const double pi = std::acos(-1.0);
  C44Matrix pose;
  const CVector3 c(10, 20, 30);
  pose.SetRotorMatrix(&c, 0, 0, pi / 2);
  ExpectNear(Apply(pose, {1, 0, 0}), {10, 19, 30});
  // Without roll: turned about x, then y, then moved.
  pose.SetRotorMatrix(&c, 0.4, -1.1, 0);
  CVector3 v(3, -2, 5);
  v.RotateArroundX(0.4);
  v.RotateArroundY(-1.1);
  v.Add(&c);
  ExpectNear(Apply(pose, {3, -2, 5}), v);
  // The roll leaves the object's own z axis (row 2 of X·Y) where it points.
  const CVector3 origin;
  pose.SetRotorMatrix(&origin, 0.4, -1.1, 2.0);
  CVector3 axis(0, 0, 1);
  axis.RotateArroundX(0.4);
  axis.RotateArroundY(-1.1);
  ExpectNear(Apply(pose, {0, 0, 1}), axis);
  // The scale comes first and does not tilt the roll axis.
  C44Matrix scaled, scale, plain;
  scaled.SetRotorMatrixMul(&c, 0.4, -1.1, 2.0, 2, 3, 4);
  plain.SetRotorMatrix(&c, 0.4, -1.1, 2.0);
  scale.SetMul(2, 3, 4);
  ExpectNear(Apply(scaled, {1, 1, 1}), Apply(plain, Apply(scale, {1, 1, 1})));
}

TEST(Matrix44, ShadowSpecularAndNormalize) {
  C44Matrix m;
  m.SetShadowMatrix();
  ExpectNear(Apply(m, {3, 5, 7}), {3, 0, 7});
  m.SetSpecularMatrix();
  ExpectNear(Apply(m, {3, 5, 7}), {3, -5, 7});
  // Divides by the sum of squares, not the length; rotations stay.
  m.SetMul(2, 0, 1);
  m.Normalize();
  EXPECT_EQ(m.m[0][0], 0.5);
  EXPECT_EQ(m.m[1][1], 0.0);
  EXPECT_EQ(m.m[2][2], 1.0);
  C44Matrix r, n;
  r.SetRotation(1, 0, 0, 0.9);
  n = r;
  n.Normalize();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(n.m[i][j], r.m[i][j], 1e-15);
  }
}

}  // namespace
}  // namespace neet
