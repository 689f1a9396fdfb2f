/*
 * Maps source images through quadrilaterals and meshes and checks which pixels land in the
 * destination. Each test pairs destination corners with source positions in a CTexMapVertex and
 * hands it to Texmap, CFreeTextureTransform or CFreeTextureTransform2. Identity mappings must
 * reproduce the source exactly, unusable corners must leave the destination without tiles, and
 * neighbouring mesh cells must not blend a pixel twice. The perspective tests also call the static
 * helpers directly, so convexity, subdivision and near-vertical lines are checked apart from
 * drawing.
 */
#include "engine/draw/mesh_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/draw/filter_fixtures.h"

namespace neet {
namespace {

using namespace filter_fixtures;

// The quadrilateral of the source rectangle (x, y, w, h) placed at (dx, dy).
CTexMapVertex Quad(double x, double y, double w, double h, double dx = 0, double dy = 0) {
  // Corners run round the rectangle starting at (x, y); swapping two neighbours would cross the
  // edges. Add takes the destination first and the source second, so dx and dy move only the
  // destination: Quad(0, 0, 16, 16, 3e9, 0) places x from 3e9 to 3e9 + 16 and still reads 0 to 16.
  CTexMapVertex q;
  q.Add(x + dx, y + dy, x, y);
  q.Add(x + w + dx, y + dy, x + w, y);
  q.Add(x + w + dx, y + h + dy, x + w, y + h);
  q.Add(x + dx, y + h + dy, x, y + h);
  return q;
}

TEST(Texmap, IdentityMappingsReturnTheSource) {
  CImageTile32 src;
  ASSERT_TRUE(src.Resize(300, 200));
  FillRandom(src, 21, [](int c, int r) { return c != 1 || r != 0; });
  MakeOpaque(src);  // compositing opaque pixels into an empty image copies them
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(300, 200));
  FillRandom(grey, 22, [](int, int) { return true; });
  for (int y = 0; y < 200; ++y) grey.PixelSet(3, y, TBpp8(255));  // 255 copies exactly
  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(300, 200));
  // A step of one column adds 7 and a step of one row adds 3, neither a multiple of 5, so a result
  // shifted by one pixel along either axis cannot match.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) mono.PixelSet(x, y, TBpp1(uint8_t((x * 7 + y * 3) % 5 == 0)));

  const CTexMapVertex quad = Quad(0, 0, 300, 200);
  const CTexmapInfo info;
  struct Way {
    const char* name;
    std::function<void(CImageTile32&, CImageTile1&)> run;
  };
  const Way ways[] = {
      {"quad",
       [&](CImageTile32& d, CImageTile1& m) {
         Texmap(&d, &src, &quad, &info);
         Texmap(&m, &mono, &quad, &info);
       }},
      {"rotated rectangle",
       [&](CImageTile32& d, CImageTile1& m) {
         // (150, 100) is the middle of the 300 x 200 source; with angle 0 and both scales 1 the
         // rectangle falls back on itself.
         Texmap(&d, 150, 100, 0.0, 1.0, 1.0, &src, 0, 0, 300, 200, &info);
         Texmap(&m, 150, 100, 0.0, 1.0, 1.0, &mono, 0, 0, 300, 200, &info);
       }},
      {"bilinear mesh",
       [&](CImageTile32& d, CImageTile1& m) {
         CFreeTextureTransform<CImageTile32, CImageTile32>(7).Blt(&d, &src, &quad, &info);
         CFreeTextureTransform<CImageTile1, CImageTile1>(5).Blt(&m, &mono, &quad, &info);
       }},
      {"perspective mesh",
       [&](CImageTile32& d, CImageTile1& m) {
         EXPECT_TRUE((CFreeTextureTransform2<CImageTile32, CImageTile32>(3).Blt(&d, &src, &quad, &info)));
         EXPECT_TRUE((CFreeTextureTransform2<CImageTile1, CImageTile1>(2).Blt(&m, &mono, &quad, &info)));
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    CImageTile32 dest;
    // Fresh destinations for each way: pixels left by an earlier way would otherwise hide one that
    // draws nothing.
    ASSERT_TRUE(dest.Resize(300, 200));
    CImageTile1 monoDest;
    ASSERT_TRUE(monoDest.Resize(300, 200));
    way.run(dest, monoDest);
    ExpectEqual(dest, Plain(src));
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) ASSERT_EQ(monoDest.PixelGet(x, y).v, mono.PixelGet(x, y).v) << x << "," << y;
  }
  CImageTile8 greyDest;
  ASSERT_TRUE(greyDest.Resize(300, 200));
  Texmap(&greyDest, &grey, &quad, &info);
  ExpectEqual(greyDest, Plain(grey));
}

TEST(Texmap, FarAndNonFiniteCornersDrawNothing) {
  CImageTile8 src, dest;
  ASSERT_TRUE(src.Resize(16, 16));
  ASSERT_TRUE(dest.Resize(16, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) src.PixelSet(x, y, TBpp8(200));
  const CTexmapInfo info;
  // Rows that lie wholly right of the image beyond the int range, and
  // quads whose first corner is not a number.
  const CTexMapVertex far = Quad(0, 0, 16, 16, 3e9, 0);
  EXPECT_TRUE(Texmap(&dest, &src, &far, &info));
  for (const bool nanY : {false, true}) {
    CTexMapVertex nan;
    nan.Add(nanY ? 0 : std::nan(""), nanY ? std::nan("") : 0, 0, 0);
    nan.Add(16, 0, 16, 0);
    nan.Add(16, 16, 16, 16);
    nan.Add(0, 16, 0, 16);
    // Only the return value tells the two apart: a NaN in y makes the call fail, a NaN in x still
    // reports success.
    EXPECT_EQ(Texmap(&dest, &src, &nan, &info), !nanY);
  }
  // All three calls share dest, so one check at the end covers them: not one of them created a
  // tile.
  EXPECT_EQ(dest.AllocatedRect().w, 0);
}

TEST(Texmap, AdjacentCellsCoverTheSharedEdgeOnce) {
  // Texels of 128 blend to 128 on a first visit and higher on a second.
  CImageTile8 src, dest;
  ASSERT_TRUE(src.Resize(64, 64));
  ASSERT_TRUE(dest.Resize(200, 200));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) src.PixelSet(x, y, TBpp8(128));
  CTexMapVertex quad;
  quad.Add(10.3, 5.7, 0, 0);
  quad.Add(150.2, 20.1, 64, 0);
  quad.Add(170.9, 160.4, 64, 64);
  quad.Add(3.1, 140.6, 0, 64);
  const CTexmapInfo info;
  // The corners have fractions and no two edges are parallel, so cell borders fall between pixel
  // centres, where a gap or a double visit would show.
  CFreeTextureTransform<CImageTile8, CImageTile8>(9).Blt(&dest, &src, &quad, &info);
  int covered = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const int v = dest.PixelGet(x, y).v;
      ASSERT_TRUE(v == 0 || v == 128) << x << "," << y << " = " << v;
      covered += v == 128;
    }
  // The quadrilateral's area is about 21054 pixels. The lower bound leaves room for rounding at
  // the rim but rejects an empty or half-drawn result, which the loop alone would accept.
  EXPECT_GT(covered, 15000);
}

TEST(Texmap, NeedsThreeVertices) {
  CImageTile8 src, dest;
  ASSERT_TRUE(src.Resize(10, 10));
  ASSERT_TRUE(dest.Resize(10, 10));
  CTexMapVertex two;
  two.Add(0, 0, 0, 0);
  two.Add(5, 5, 5, 5);
  const CTexmapInfo info;
  EXPECT_FALSE(Texmap(&dest, &src, &two, &info));
}

TEST(PerspectiveMesh, ConvexityDecidesWhetherItDraws) {
  using Perspective = CFreeTextureTransform2<CImageTile8, CImageTile8>;
  struct Case {
    const char* name;
    double p[4][2];
    bool convex;
  };
  const Case cases[] = {
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
      {"trapezoid", {{2, 0}, {8, 0}, {10, 10}, {0, 10}}, true},
      {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false},
      {"concave", {{0, 0}, {10, 0}, {3, 3}, {0, 10}}, false},
      {"three in a row", {{0, 0}, {5, 0}, {10, 0}, {0, 10}}, true},
      {"all on a line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, false},
  };
  CImageTile8 src, dest;
  ASSERT_TRUE(src.Resize(10, 10));
  ASSERT_TRUE(dest.Resize(20, 20));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) src.PixelSet(x, y, TBpp8(200));
  const CTexmapInfo info;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTexMapVertex q;
    // Each corner is its own source position, so only the outline's shape differs between cases.
    for (const auto& p : c.p) q.Add(p[0], p[1], p[0], p[1]);
    EXPECT_EQ(Perspective::IsConvex(&q), c.convex);
    // Convex cases are not drawn here: dest is shared, and ink from one of them would break the
    // empty check of a later case.
    if (!c.convex) {
      EXPECT_FALSE(Perspective(3).Blt(&dest, &src, &q, &info));
      EXPECT_TRUE(dest.AllocatedRect().IsNull());
    }
  }
}

TEST(PerspectiveMesh, ParallelEdgesSubdivideLikeTheBilinearMesh) {
  // A parallelogram (opposite edges parallel) and a nearly vertical edge.
  using Perspective = CFreeTextureTransform2<CImageTile8, CImageTile8>;
  CTexMapVertex q;
  q.Add(10, 10, 0, 0);
  q.Add(90, 30, 64, 0);
  q.Add(90.00001, 110, 64, 64);
  q.Add(10.00001, 90, 0, 64);
  // SubDivMesh takes the bottom corners left before right, unlike the round-the-edge order used by
  // CTexMapVertex.
  const CVector2<double> tl(10, 10), tr(90, 30), br(90.00001, 110), bl(10.00001, 90);
  CVector2<double> centre, top, bottom, left, right;
  ASSERT_TRUE(Perspective::SubDivMesh(tl, tr, bl, br, centre, top, bottom, left, right));
  // Opposite edges that are parallel meet nowhere, so the split has to fall on plain midpoints: x
  // (10 + 90 + 90 + 10) / 4 = 50 and y (10 + 30 + 110 + 90) / 4 = 60. The tolerance absorbs the
  // 0.00001 lean of the side edges.
  EXPECT_NEAR(centre.x, 50, 1e-3);
  EXPECT_NEAR(centre.y, 60, 1e-3);
  EXPECT_NEAR(top.x, 50, 1e-3);
  EXPECT_NEAR(top.y, 20, 1e-3);
  EXPECT_NEAR(bottom.y, 100, 1e-3);
  EXPECT_NEAR(left.y, 50, 1e-3);
  EXPECT_NEAR(right.y, 70, 1e-3);

  CLine nearlyVertical(5.0, 0.0, 5.00001, 100.0), sloped(0, 0, 10, 10);
  // AvoidCollapse edits its lines in place. The first one has a slope of 100 / 0.00001, ten
  // million, and must come back exactly vertical, hence the exact comparison; the sloped one keeps
  // its start.
  Perspective::AvoidCollapse(nearlyVertical, sloped);
  EXPECT_EQ(nearlyVertical.x1, nearlyVertical.x2);
  EXPECT_EQ(sloped.x1, 0.0);
}

}  // namespace
}  // namespace neet
