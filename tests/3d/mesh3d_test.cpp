/*
 * Checks the shape builders and edits of CVertices3D together with the faces CMesh3D lays over
 * them. The two are built separately and meet only through vertex indices, so a test passes the
 * same division or step counts to both. Face normals come last, since SetFaceNormal computes them
 * from the finished vertices.
 */
#include "engine/3d/mesh3d.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/vertices3d.h"
#include "tests/support/colours.h"
#include "tests/3d/mesh_faces.h"

namespace neet {
namespace {

using testing_support::kRed;

// Returns copies, so a list taken before an edit can be compared with the one after it.
std::vector<CVector3> Positions(const CVertices3D& v) {
  std::vector<CVector3> out;
  for (int i = 0; i < v.Count(); ++i) out.push_back(v.Vertex(i)->pos);
  return out;
}

void ExpectPositions(const CVertices3D& v, const std::vector<CVector3>& want) {
  // Stops here on a wrong count, since Vertex gives null for an index past the end.
  ASSERT_EQ(v.Count(), int(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_DOUBLE_EQ(v.Vertex(int(i))->pos.x, want[i].x) << i;
    EXPECT_DOUBLE_EQ(v.Vertex(int(i))->pos.y, want[i].y) << i;
    EXPECT_DOUBLE_EQ(v.Vertex(int(i))->pos.z, want[i].z) << i;
  }
}

using testing_support::Faces;

TEST(Vertices3D, PlaneRoofAndStairwayLayouts) {
  CVertices3D v;
  CMesh3D m;
  v.SetPlaneXZ(100, 50, 2, 1, kRed);
  // Vertices run along x first, then z: two cells over a width of 100 give x = -50, 0, 50, so a
  // row holds three vertices and the first quad is 0, 1, 4, 3.
  ExpectPositions(v, {{-50, 0, -25}, {0, 0, -25}, {50, 0, -25}, {-50, 0, 25}, {0, 0, 25}, {50, 0, 25}});
  m.SetPlane4(2, 1);
  EXPECT_EQ(Faces(m), (std::vector<std::vector<int>>{{0, 1, 4, 3}, {1, 2, 5, 4}}));
  v.SetPlaneXZ(200, 200, 1, 1, kRed);
  ExpectPositions(v, {{-100, 0, -100}, {100, 0, -100}, {-100, 0, 100}, {100, 0, 100}});
  m.SetPlane4(1, 1);
  EXPECT_EQ(Faces(m), (std::vector<std::vector<int>>{{0, 1, 3, 2}}));

  v.SetRoof(100, 20, 30, 0.5, kRed);
  ExpectPositions(v, {{-50, 20, 0}, {50, 20, 0}, {-50, 0, -15}, {50, 0, -15}, {-50, 0, 15}, {50, 0, 15}});

  v.SetStairway(100, 20, 20, 5, kRed);
  // Eight vertices a step, four for the riser and four for the tread; the last of five steps
  // therefore starts at vertex 32.
  ASSERT_EQ(v.Count(), 40);
  // Last step: riser at z = 80 from y = 80 to 100, tread at y = 100 to z = 100.
  const std::vector<CVector3> lastStep = {{-50, 100, 80}, {50, 100, 80}, {50, 80, 80},  {-50, 80, 80},
                                          {-50, 100, 100}, {50, 100, 100}, {50, 100, 80}, {-50, 100, 80}};
  const auto all = Positions(v);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(all[32 + i].x, lastStep[i].x) << i;
    EXPECT_EQ(all[32 + i].y, lastStep[i].y) << i;
    EXPECT_EQ(all[32 + i].z, lastStep[i].z) << i;
  }
  m.SetStairway(5);
  EXPECT_EQ(m.Count(), 10);
  // Two faces a step make face 9 the last tread, on the second four of the last step's vertices.
  EXPECT_EQ(Faces(m)[9], (std::vector<int>{36, 37, 38, 39}));
  // Every vertex has the colour and the normal along its position.
  EXPECT_EQ(v.Vertex(5)->color, kRed);
  EXPECT_NEAR(v.Vertex(5)->normal.Size(), 1.0, 1e-12);
  // Vertex 5 is a tread corner of the first step at (50, 20, 20), so x : y of its normal must be
  // 50 : 20.
  EXPECT_DOUBLE_EQ(v.Vertex(5)->normal.x * 20, v.Vertex(5)->normal.y * 50);
}

TEST(Vertices3D, DivisionCountsAreCappedAndNonPositiveBuildNothing) {
  CVertices3D v;
  CMesh3D m;
  // Counts above 1024 are held to 1024, and one non-positive division is enough to leave the whole
  // plane empty. 1024 by 1 cells need 1025 * 2 vertices.
  const struct {
    int divX, divZ, steps;
    int planeVertices, planeFaces, stairVertices;
  } cases[] = {
      {0, 5, 0, 0, 0, 0},
      {-3, 2, -1, 0, 0, 0},
      {5000, 1, 2000, 1025 * 2, 1024, 1024 * 8},
      {1024, 1, 1024, 1025 * 2, 1024, 1024 * 8},
  };
  // Both objects are reused, so exact counts also show that a build replaces the previous shape
  // instead of adding to it.
  for (const auto& c : cases) {
    v.SetPlaneXZ(10, 10, c.divX, c.divZ, kRed);
    m.SetPlane4(c.divX, c.divZ);
    EXPECT_EQ(v.Count(), c.planeVertices) << c.divX;
    EXPECT_EQ(m.Count(), c.planeFaces) << c.divX;
    v.SetStairway(10, 1, 1, c.steps, kRed);
    m.SetStairway(c.steps);
    EXPECT_EQ(v.Count(), c.stairVertices) << c.steps;
    // Four vertices belong to each stair face, none of them shared.
    EXPECT_EQ(m.Count(), c.stairVertices / 4) << c.steps;
  }
  // Every face of a capped grid names an existing vertex.
  v.SetPlaneXZ(10, 10, 5000, 3, kRed);
  // The mesh has to cap its divisions exactly as the vertex list does, or its indices would run
  // past the grid.
  m.SetPlane4(5000, 3);
  for (int i = 0; i < m.Count(); ++i) ASSERT_TRUE(FaceValid(*m.Face(i), v)) << i;
}

// Axes are numbered 0, 1, 2 for x, y, z, with -1 for none. A box of 2 by 1 by 4 is longest along z
// (2) and shortest along y (1), and without a zero extent it has no flat axis.
TEST(Vertices3D, AxisFieldsWithStrictTies) {
  CVertices3D v;
  const struct {
    double w, h, d;
    int longAxis, shortAxis, flatAxis;
  } boxes[] = {
      {2, 1, 4, 2, 1, -1},
      {5, 5, 5, -1, -1, -1},   // a cube: no strict extreme
      {5, 5, 1, -1, 2, -1},    // tie for the longest
      {3, 0, 0, 0, -1, 2},     // two zero extents: the last wins, no strict shortest
  };
  for (const auto& b : boxes) {
    v.SetBox(b.w, b.h, b.d, kRed);
    EXPECT_EQ(v.longAxis, b.longAxis) << b.w << b.h << b.d;
    EXPECT_EQ(v.shortAxis, b.shortAxis) << b.w << b.h << b.d;
    EXPECT_EQ(v.flatAxis, b.flatAxis) << b.w << b.h << b.d;
  }
  v.SetPlaneXZ(10, 20, 1, 1, kRed);
  EXPECT_EQ(v.flatAxis, 1);
  CVertices3D copy;
  // Copied before the Clear below, so the axis fields must travel with the vertices.
  copy.Copy(&v);
  EXPECT_EQ(copy.flatAxis, 1);
  EXPECT_EQ(copy.longAxis, 2);
  v.Clear();
  EXPECT_EQ(v.Vertex(0), nullptr);
  EXPECT_EQ(v.flatAxis, -1);
  EXPECT_EQ(v.longAxis, -1);
  EXPECT_EQ(v.Vertex(-1), nullptr);
}

TEST(Vertices3D, EmptyListGivesZeroBoundsAndCentre) {
  CVertices3D v;
  // Filled with 7 so that the zeros expected afterwards must have been written by the call.
  double b[6] = {7, 7, 7, 7, 7, 7};
  v.GetBound(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  for (double x : b) EXPECT_EQ(x, 0.0);
  double g[3] = {7, 7, 7};
  v.GetGravity(&g[0], &g[1], &g[2]);
  for (double x : g) EXPECT_EQ(x, 0.0);
  v.Normalize(1);
  v.Add(0, 0, 0);
  v.Normalize(1);  // all at the origin: unchanged, no NaN
  EXPECT_EQ(v.Vertex(0)->pos.Sqr(), 0.0);
}

TEST(Vertices3D, EditsOfImportedModels) {
  CVertices3D v;
  v.Add(0, 1, 0);
  v.Rotate90(true, false, false);
  // The cosine of a quarter turn in double precision, which is not quite zero; the exact
  // comparison holds the rotation to that unrounded result.
  EXPECT_EQ(v.Vertex(0)->pos.y, 6.123233995736766e-17);
  EXPECT_EQ(v.Vertex(0)->pos.z, 1.0);

  // With 0.2 the ridge lies off the middle in z, so mirroring moves vertex 0. At 0.5, as in the
  // layout test, it would lie on the mirror plane and stay.
  v.SetRoof(100, 20, 30, 0.2, kRed);
  v.Move(3, -4, 5);
  const auto before = Positions(v);
  v.Mirror(true, false, true);
  double b[6];
  v.GetBound(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  // Moved by 3 in x and 5 in z, the roof starts at x = 3 - 50 = -47 and ends at z = 5 + 15 = 20.
  EXPECT_EQ(b[0], -47.0);  // the box stays where it was
  EXPECT_EQ(b[5], 20.0);
  EXPECT_NE(v.Vertex(0)->pos.z, before[0].z);
  v.Mirror(true, false, true);
  const auto after = Positions(v);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_DOUBLE_EQ(after[i].x, before[i].x);
    EXPECT_DOUBLE_EQ(after[i].z, before[i].z);
  }
  // Scales the model until its farthest vertex is 2 from the origin.
  v.Normalize(2);
  double far = 0;
  for (const auto& p : Positions(v)) far = std::max(far, p.Size());
  EXPECT_DOUBLE_EQ(far, 2.0);
  v.Center();
  double g[3];
  v.GetGravity(&g[0], &g[1], &g[2]);
  EXPECT_NEAR(g[0], 0, 1e-12);
  EXPECT_NEAR(g[2], 0, 1e-12);
}

TEST(Mesh3D, InverseTwiceRestoresAndSkipsOddFaces) {
  CMesh3D m;
  m.Add(0, 1, 2, 3);
  m.Add(4, 5, 6);
  // A face that claims five corners, neither triangle nor quad, which Inverse has to get past.
  m.Add()->num = 5;
  m.Inverse();
  // A quad keeps its first corner and a triangle swaps its ends; both reverse the winding, and a
  // second call undoes either.
  EXPECT_EQ(Faces(m)[0], (std::vector<int>{0, 3, 2, 1}));
  EXPECT_EQ(Faces(m)[1], (std::vector<int>{6, 5, 4}));
  m.Inverse();
  EXPECT_EQ(Faces(m)[0], (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Faces(m)[1], (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(m.Face(3), nullptr);
  EXPECT_EQ(m.Face(-1), nullptr);
}

// normal · (face centroid − body centroid) > 0 for every face of a convex
// solid.
void ExpectOutward(const CVertices3D& v, const CMesh3D& m) {
  double gx, gy, gz;
  v.GetGravity(&gx, &gy, &gz);
  for (int i = 0; i < m.Count(); ++i) {
    CVector3 p[4];
    const int n = FaceCorners(*m.Face(i), v, p);
    // Keeps a refused face from reaching the division by n. The assertion leaves only this helper,
    // not the test that called it.
    ASSERT_GT(n, 0);
    CVector3 c;
    for (int k = 0; k < n; ++k) c.Add(&p[k]);
    c.Mul(1.0 / n);
    const CVector3 body(gx, gy, gz);
    c.Sub(&body);
    EXPECT_GT(m.Face(i)->normal.DotProduct(&c), 0) << "face " << i;
  }
}

TEST(Mesh3D, SolidNormalsPointOutwards) {
  CVertices3D v;
  CMesh3D m;
  v.SetBox(30, 20, 10, kRed);
  m.SetBox4();
  m.SetFaceNormal(&v);
  ExpectOutward(v, m);
  // Face 0 is the top of the box.
  EXPECT_EQ(m.Face(0)->normal.y, 1.0);
  // The vertices stay; only the faces change from quads to triangles, so the normals must be
  // computed anew.
  m.SetBox3();
  m.SetFaceNormal(&v);
  ExpectOutward(v, m);
  v.SetRoof(100, 20, 30, 0.3, kRed);
  m.SetRoof();
  m.SetFaceNormal(&v);
  ExpectOutward(v, m);
  // A stairway is not convex: risers face the front (−z), treads face up.
  v.SetStairway(100, 20, 20, 3, kRed);
  m.SetStairway(3);
  m.SetFaceNormal(&v);
  for (int i = 0; i < m.Count(); ++i) {
    const CVector3& n = m.Face(i)->normal;
    // Even faces are risers and odd ones treads, in the order the stairway is built.
    EXPECT_EQ(i % 2 ? n.y : -n.z, 1.0) << i;
  }
}

TEST(Mesh3D, FacesNamingMissingVerticesAreRefused) {
  CVertices3D v;
  v.SetBox(1, 1, 1, kRed);
  CMesh3D m;
  // A box has vertices 0 to 7: only this face is valid, while the next three name vertex 8, name
  // vertex -1, or have just two corners.
  m.Add(0, 1, 2);
  m.Add(0, 1, 8);
  m.Add(-1, 0, 1, 2);
  m.Add()->num = 2;
  m.SetFaceNormal(&v);
  EXPECT_TRUE(FaceValid(*m.Face(0), v));
  for (int i = 1; i < 4; ++i) {
    EXPECT_FALSE(FaceValid(*m.Face(i), v)) << i;
    // A refused face ends up with a zero normal.
    EXPECT_EQ(m.Face(i)->normal.Sqr(), 0.0) << i;
  }
}

}  // namespace
}  // namespace neet
