/*
 * Checks polygon filling on plain and tiled images, under the even-odd and the non-zero rule.
 * Random polygons are compared pixel by pixel with slow reference tests, and anti-aliased fills
 * are compared with the exact area. Further tests cover rows with many crossings, outlying and
 * degenerate shapes, tile creation, clipping at the left edge, and the band walker that feeds
 * edges to the scan. Each fill takes a CPolygonInfo, which carries the options in and the dirty
 * rectangle out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/draw/polygon_fill.h"
#include "engine/draw/polygon_tile_fill.h"
#include "engine/image/image32.h"
#include "engine/image/tiled_image.h"
#include "tests/support/colours.h"

namespace neet {
namespace {

using V = CVector2<double>;
using Poly = std::vector<V>;

using testing_support::kWhite;
// Wider than one 128-pixel tile, so the tiled fills have to cross a tile border.
constexpr int kSide = 160;

// Textbook ray casting, independent of the scan converter: the even-odd
// parity and the winding number of the point.
bool InsideEvenOdd(const Poly& p, double px, double py) {
  bool inside = false;
  // j trails i and starts at the last vertex, which brings in the closing edge. Comparing both
  // ends with the same strict test counts a vertex lying exactly on py once, and skips horizontal
  // edges before the division by their zero height.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > py) != (p[j].y > py) && px < (p[j].x - p[i].x) * (py - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      inside = !inside;
  }
  return inside;
}

int Winding(const Poly& p, double px, double py) {
  int w = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const V& a = p[i];
    const V& b = p[(i + 1) % p.size()];
    // Positive when the point has the smaller x beside an edge that runs toward larger y: for (0,
    // 0) to (0, 10) and the point (-5, 5) it is 50. Only edges to the right of the point therefore
    // count, +1 for rising y and -1 for falling y.
    const double side = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
    if (a.y <= py && b.y > py && side > 0) ++w;
    if (a.y > py && b.y <= py && side < 0) --w;
  }
  return w;
}

// True when an edge crosses the line y = py within one pixel of px.
bool NearBoundary(const Poly& p, double px, double py) {
  for (size_t i = 0; i < p.size(); ++i) {
    const V& a = p[i];
    const V& b = p[(i + 1) % p.size()];
    // Skips edges that do not cross the row, among them horizontal ones, whose height of zero
    // would be the divisor below.
    if ((a.y > py) == (b.y > py)) continue;
    const double x = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
    if (std::fabs(x - px) <= 1.0) return true;
  }
  return false;
}

Poly RandomPolygon(std::mt19937& rng) {
  // Random vertices in random order mostly give self-crossing outlines, where the two fill rules
  // disagree; coordinates up to 20 outside the image bring in clipping on all four sides.
  std::uniform_int_distribution<int> count(3, 24);
  std::uniform_real_distribution<double> coord(-20.0, kSide + 20.0);
  Poly p(size_t(count(rng)));
  for (V& v : p) v = V(coord(rng), coord(rng));
  return p;
}

// Every pixel whose sample point is inside is drawn; a pixel drawn although
// its sample point is outside lies next to a crossing (a span narrower than
// one pixel still sets its nearest pixel).
template <class Drawn>
void ExpectMatchesReference(const Poly& p, bool nonZero, double sampleDy, Drawn&& drawn) {
  int extra = 0, inside = 0;
  for (int y = 0; y < kSide; ++y) {
    // sampleDy is where in the row the fill samples: 0.5 for the plain image, 0.0 for the tiled
    // one. kScanEpsilon is added so that the reference decides ties at a vertex as the scan does.
    const double sy = y + sampleDy + kScanEpsilon;
    for (int x = 0; x < kSide; ++x) {
      const double sx = x + 0.5;
      const bool in = nonZero ? Winding(p, sx, sy) != 0 : InsideEvenOdd(p, sx, sy);
      inside += in;
      if (in) {
        ASSERT_TRUE(drawn(x, y)) << "missed " << x << "," << y;
      } else if (drawn(x, y)) {
        ++extra;
        ASSERT_TRUE(NearBoundary(p, sx, sy)) << "stray " << x << "," << y;
      }
    }
  }
  // Each stray pixel may be excused by a nearby crossing, but their number is capped too, so a
  // fill that widens every edge fails: 1000 inside pixels allow 58 strays.
  EXPECT_LE(extra, inside / 20 + 8);
}

TEST(PolygonFill, RandomPolygonsMatchReferenceOnPlainAndTiledImages) {
  // A fixed seed, so a failing polygon number can be run again.
  std::mt19937 rng(1234);
  for (int n = 0; n < 40; ++n) {
    const Poly p = RandomPolygon(rng);
    for (bool nonZero : {false, true}) {
      SCOPED_TRACE(testing::Message() << "polygon " << n << (nonZero ? " non-zero" : " even-odd"));
      CImage32 plain(kSide, kSide);
      plain.Fill(TBpp32{});
      CPolygonInfo info;
      EXPECT_TRUE(nonZero ? FillPolygonNZ(&plain, p, kWhite, 255, &info) : FillPolygon(&plain, p, kWhite, 255, &info));
      ExpectMatchesReference(p, nonZero, 0.5, [&](int x, int y) { return plain.PixelGet(x, y).a == 255; });

      CImageTile8 tiled;
      ASSERT_TRUE(tiled.Resize(kSide, kSide));
      CPolygonInfo tileInfo;
      EXPECT_TRUE(nonZero ? FillPolygonNZ_(&tiled, p, TBpp8(255), 255, &tileInfo)
                          : FillPolygon_(&tiled, p, TBpp8(255), 255, &tileInfo));
      ExpectMatchesReference(p, nonZero, 0.0, [&](int x, int y) { return tiled.PixelGet(x, y).v == 255; });
    }
  }
}

double Area(const Poly& p) {
  // The shoelace formula; its sign depends on the winding direction, hence the absolute value. It
  // holds only for outlines that do not cross themselves.
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return std::fabs(a) / 2;
}

TEST(PolygonFill, AntiAliasedCoverageSumsToArea) {
  // 0.8976 is close to a seventh of a full turn, so this is a slightly flattened regular heptagon
  // that fits well inside the image.
  Poly heptagon;
  for (int i = 0; i < 7; ++i)
    heptagon.emplace_back(80 + 61.3 * std::cos(i * 0.8976 + 0.3), 77 + 58.9 * std::sin(i * 0.8976 + 0.3));
  const Poly thin = {V(10.2, 20.7), V(150.9, 31.4), V(12.5, 24.1)};
  for (const Poly& p : {heptagon, thin}) {
    for (bool overSample : {false, true}) {
      SCOPED_TRACE(testing::Message() << "area " << Area(p) << " oversampled " << overSample);
      CPolygonInfo info;
      info.antiAlias = true;
      info.overSample = overSample;
      CImage32 plain(kSide, kSide);
      plain.Fill(TBpp32{});
      ASSERT_TRUE(FillPolygon(&plain, p, kWhite, 255, &info));
      CImageTile8 tiled;
      ASSERT_TRUE(tiled.Resize(kSide, kSide));
      CPolygonInfo tileInfo = info;
      // Both shapes are simple, so the two rules agree and the non-zero fill can be held to the
      // same area.
      ASSERT_TRUE(FillPolygonNZ_(&tiled, p, TBpp8(255), 255, &tileInfo));
      double plainSum = 0, tileSum = 0;
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
          plainSum += plain.PixelGet(x, y).a / 255.0;
          tileSum += tiled.PixelGet(x, y).v / 255.0;
        }
      // Without oversampling whole rows are in or out: a row of error at the
      // top and bottom of a thin shape.
      const double tolerance = overSample ? 0.015 * Area(p) + 2 : 0.03 * Area(p) + 8;
      // The thin triangle has an area of about 227, so it may be off by 14.8 without oversampling
      // and by 5.4 with it.
      EXPECT_NEAR(plainSum, Area(p), tolerance);
      EXPECT_NEAR(tileSum, Area(p), tolerance);
    }
  }
}

TEST(PolygonFill, OversampledTopEdgeGivesThreeQuarterCoverage) {
  const Poly square = {V(5, 10.3), V(30, 10.3), V(30, 20), V(5, 20)};
  CImage32 img(40, 40);
  img.Fill(TBpp32{});
  CPolygonInfo info;
  info.overSample = true;
  ASSERT_TRUE(FillPolygon(&img, square, kWhite, 255, &info));
  // Of the four subrows of row 10, the one above 10.3 is out and three are in: 765 >> 2 = 191.
  EXPECT_EQ(img.PixelGet(10, 10).a, (3 * 255) >> 2);
  EXPECT_EQ(img.PixelGet(10, 11).a, 255);
  EXPECT_EQ(img.PixelGet(10, 9).a, 0);
}

// More than 255 crossings on one row: a comb of 200 teeth.
Poly Comb(int teeth, double toothWidth, double gap) {
  Poly p;
  double x = 1;
  p.emplace_back(x, 2);
  for (int i = 0; i < teeth; ++i) {
    p.emplace_back(x, 30);
    p.emplace_back(x + toothWidth, 30);
    p.emplace_back(x + toothWidth, 2.5);
    x += toothWidth + gap;
    p.emplace_back(x, 2.5);
  }
  // The last vertex is lifted to y = 2 so that the closing edge returns above all the teeth,
  // leaving a thin spine between y = 2 and y = 2.5 that joins them.
  p.back().y = 2;
  return p;
}

TEST(PolygonFill, RowsWithHundredsOfCrossingsAreDrawn) {
  // Each tooth adds two crossings, so a row through the teeth has 400, too many for a count held
  // in one byte.
  const Poly comb = Comb(200, 2.0, 2.0);
  const int width = 820;
  CImage32 plain(width, 40);
  plain.Fill(TBpp32{});
  CPolygonInfo info;
  ASSERT_TRUE(FillPolygon(&plain, comb, kWhite, 255, &info));
  CImageTile8 tiled;
  ASSERT_TRUE(tiled.Resize(width, 40));
  CPolygonInfo tileInfo;
  ASSERT_TRUE(FillPolygon_(&tiled, comb, TBpp8(255), 255, &tileInfo));
  for (int t = 0; t < 200; ++t) {
    // Tooth t covers columns 1 + 4t and 2 + 4t and the gap the next two, so x + 2 is the first
    // empty column.
    const int x = 1 + 4 * t;
    EXPECT_EQ(plain.PixelGet(x, 20).a, 255) << t;
    EXPECT_EQ(plain.PixelGet(x + 2, 20).a, 0) << t;
    EXPECT_EQ(tiled.PixelGet(x, 20).v, 255) << t;
    EXPECT_EQ(tiled.PixelGet(x + 2, 20).v, 0) << t;
  }
}

TEST(PolygonFill, StarAndOverlapsByRule) {
  // Joining every second point of a pentagon draws a star whose outline winds twice round its
  // middle: even-odd sees a hole there and non-zero sees ink. The arms are wound once and filled
  // by both.
  Poly star;
  for (int i = 0; i < 5; ++i)
    star.emplace_back(50 + 40 * std::sin(i * 4 * M_PI / 5), 50 - 40 * std::cos(i * 4 * M_PI / 5));
  CImage32 evenOdd(100, 100), nonZero(100, 100);
  evenOdd.Fill(TBpp32{});
  nonZero.Fill(TBpp32{});
  CPolygonInfo a, b;
  ASSERT_TRUE(FillPolygon(&evenOdd, star, kWhite, 255, &a));
  ASSERT_TRUE(FillPolygonNZ(&nonZero, star, kWhite, 255, &b));
  EXPECT_EQ(evenOdd.PixelGet(50, 52).a, 0);
  EXPECT_EQ(nonZero.PixelGet(50, 52).a, 255);
  EXPECT_EQ(evenOdd.PixelGet(50, 15).a, 255);

  // Two overlapping squares pooled: even-odd leaves a hole, non-zero at
  // opacity 128 blends every covered pixel exactly once, seam included.
  const std::vector<Poly> squares = {{V(10, 10), V(60, 10), V(60, 60), V(10, 60)},
                                     {V(30.5, 30.5), V(80.5, 30.5), V(80.5, 80.5), V(30.5, 80.5)}};
  for (bool antiAlias : {false, true}) {
    CImage32 holes(100, 100), once(100, 100);
    holes.Fill(TBpp32{});
    once.Fill(TBpp32{});
    CPolygonInfo c, d;
    c.antiAlias = d.antiAlias = antiAlias;
    ASSERT_TRUE(FillPolygon(&holes, squares, kWhite, 255, &c));
    // Half opacity exposes double drawing: a second blend over the same pixel would raise its
    // alpha above 128.
    ASSERT_TRUE(FillPolygonNZ(&once, squares, kWhite, 128, &d));
    EXPECT_EQ(holes.PixelGet(45, 45).a, 0);
    EXPECT_EQ(holes.PixelGet(20, 20).a, 255);
    // The limits keep clear of the outer edges, where anti-aliasing rightly gives partial
    // coverage.
    for (int y = 12; y < 78; ++y)
      for (int x = 12; x < 78; ++x)
        if ((x < 58 && y < 58) || (x > 32 && y > 32)) {
          ASSERT_EQ(once.PixelGet(x, y).a, 128) << x << "," << y;
        }
    // The dirty rectangle must take in both squares, from x = 10 of the first to past x = 80 of
    // the second.
    EXPECT_EQ(d.dirty.x, 10);
    EXPECT_GE(d.dirty.x + d.dirty.w, 80);
  }
}

TEST(PolygonFill, ResultsForDegenerateAndOutlyingPolygons) {
  struct Case {
    const char* name;
    std::vector<Poly> polys;
    bool plain;
    bool tiled;
  };
  const Poly good = {V(10, 10), V(30, 10), V(20, 30)};
  const Case cases[] = {
      {"two vertices", {{V(1, 1), V(9, 9)}}, false, false},
      {"all above -2", {{V(1, -5), V(9, -2), V(5, -3)}}, false, false},
      {"largest y -1.5", {{V(1, -5), V(9, -1.5), V(5, -3)}}, true, false},
      {"below the image", {{V(1, 45), V(9, 50), V(5, 60)}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CImage32 plain(40, 40);
    plain.Fill(TBpp32{});
    CPolygonInfo info;
    // The result does not say whether ink landed: with a largest y of -1.5 the plain fill returns
    // true and the tiled one false, and both images stay blank.
    EXPECT_EQ(FillPolygon(&plain, c.polys[0], kWhite, 255, &info), c.plain);
    EXPECT_TRUE(plain.IsNULL());
    CImageTile8 tiled;
    ASSERT_TRUE(tiled.Resize(40, 40));
    EXPECT_EQ(FillPolygon_(&tiled, c.polys[0], TBpp8(255), 255, &info), c.tiled);
    EXPECT_TRUE(tiled.AllocatedRect().IsNull());
  }
  // A two-vertex member fails the plain several-polygon fill and is left out
  // by the tiled one.
  const std::vector<Poly> mixed = {good, {V(1, 1), V(9, 9)}};
  CImage32 plain(40, 40);
  plain.Fill(TBpp32{});
  CPolygonInfo info;
  EXPECT_FALSE(FillPolygon(&plain, mixed, kWhite, 255, &info));
  // The plain fill is all or nothing: the good triangle beside the bad member is not drawn either.
  EXPECT_TRUE(plain.IsNULL());
  CImageTile8 tiled;
  ASSERT_TRUE(tiled.Resize(40, 40));
  EXPECT_TRUE(FillPolygon_(&tiled, mixed, TBpp8(255), 255, &info));
  EXPECT_EQ(tiled.PixelGet(20, 15).v, 255);
}

TEST(PolygonTileFill, OversampledRowsCreateNoTilesBetweenDistantShapes) {
  const std::vector<Poly> apart = {{V(10, 10), V(100, 10), V(100, 60), V(10, 60)},
                                   {V(420, 10), V(500, 10), V(500, 60), V(420, 60)}};
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(512, 128));
  CPolygonInfo info;
  info.overSample = true;
  // Tiles are 128 wide, so the shapes fall in tile 0 and in tile 3, which starts at x = 384. The
  // rows they share must not create the two tiles between.
  ASSERT_TRUE(FillPolygon_(&mask, apart, TBpp8(255), 255, &info));
  EXPECT_NE(mask.TileGet(0, 0), nullptr);
  EXPECT_EQ(mask.TileGet(1, 0), nullptr);
  EXPECT_EQ(mask.TileGet(2, 0), nullptr);
  EXPECT_NE(mask.TileGet(3, 0), nullptr);
}

TEST(PolygonTileFill, TilesAreCreatedOnlyWhereInkLands) {
  const Poly square = {V(10, 10), V(140, 10), V(140, 100), V(10, 100)};
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(512, 512));
  CPolygonInfo info;
  // A fill value of 0 leaves no ink, so the call succeeds without creating a tile.
  ASSERT_TRUE(FillPolygon_(&mask, square, TBpp8(0), 255, &info));
  EXPECT_TRUE(mask.AllocatedRect().IsNull());
  for (bool overSample : {false, true}) {
    // Drops the tiles of the previous pass, so that the rectangle read below belongs to this one.
    mask.Clear();
    info.overSample = overSample;
    ASSERT_TRUE(FillPolygonNZ_(&mask, square, TBpp8(255), 255, &info));
    // The square ends at x = 140 and y = 100, needing two tiles across and one down: 256 by 128.
    const NRECT r = mask.AllocatedRect();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 256);
    EXPECT_EQ(r.h, 128);
  }
}

TEST(PolygonTileFill, SpansLeftOfTheImageLeaveColumnZero) {
  // One member lies wholly left of the image; its spans must not land in
  // column 0.
  CImageTile32 left;
  ASSERT_TRUE(left.Resize(40, 40));
  const Poly outside = {V(-30, 5), V(-10, 5), V(-10, 20), V(-30, 20)};
  const Poly inside = {V(10, 5), V(20, 5), V(20, 20), V(10, 20)};
  CPolygonInfo both;
  // Both members cover the same rows, so each of those rows has a span at negative x beside a
  // visible one. Clamping the first to the image without dropping it would mark column 0.
  ASSERT_TRUE(FillPolygon_(&left, std::vector<Poly>{outside, inside}, kWhite, 255, &both));
  for (int y = 0; y < 40; ++y) EXPECT_EQ(left.PixelGet(0, y).a, 0) << y;
  EXPECT_EQ(left.PixelGet(15, 10).a, 255);
}

// A hard span that ends just inside the left edge picks the pixels it would
// pick in a wider image: a thin sliver from x −0.7 to 0.3 covers no pixel
// centre, so column 0 stays empty, as its copy 128 pixels to the right
// leaves column 128 empty.
TEST(PolygonTileFill, SpansEndingJustInsideTheLeftEdgeMatchAWiderImage) {
  CImageTile8 narrow, wide;
  ASSERT_TRUE(narrow.Resize(40, 40));
  // 40 + 128 columns: the wide image holds the narrow one moved right by exactly one tile.
  ASSERT_TRUE(wide.Resize(168, 40));
  const Poly sliver = {V(-0.7, 5), V(0.3, 5), V(0.3, 20), V(-0.7, 20)};
  Poly shifted = sliver;
  // A whole-number shift keeps the fractions: the copy runs from 127.3 to 128.3 and misses the
  // centre of column 128 at 128.5.
  for (V& v : shifted) v.x += 128;
  CPolygonInfo a, b;
  FillPolygon_(&narrow, sliver, TBpp8(255), 255, &a);
  FillPolygon_(&wide, shifted, TBpp8(255), 255, &b);
  for (int y = 0; y < 40; ++y) {
    EXPECT_EQ(wide.PixelGet(128, y).v, 0) << y;
    EXPECT_EQ(narrow.PixelGet(0, y).v, wide.PixelGet(128, y).v) << y;
  }
}

// The band walker gives each band the edges AddInside gives, in the same
// order: random edges (horizontal ones, long ones, ones with an infinite or
// not-a-number end) against bands starting at rising rows, also skipping
// some and starting above the shape.
TEST(PolygonBands, WalkerGivesTheEdgesOfAScanOfAll) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coord(-50.0, 600.0);
  for (int round = 0; round < 20; ++round) {
    std::vector<V> points;
    for (int k = 0; k < 800; ++k) {
      V v{coord(random), coord(random)};
      if (k % 97 == 5) v.y = INFINITY;
      if (k % 89 == 7) v.y = -INFINITY;
      if (k % 83 == 3) v.y = NAN;
      // Repeating the previous y makes a horizontal edge, and it can repeat an infinite one: point
      // 7 gets minus infinity and point 8 copies it, so that edge has no finite end.
      if (k % 7 == 1) v.y = points.empty() ? v.y : points.back().y;
      points.push_back(v);
    }
    CPolySides sides;
    // The step of 1, 2 or 3 changes with the round, giving first a connected chain and then
    // separate edges.
    for (size_t k = 0; k + 1 < points.size(); k += 1 + (round % 3)) sides.Add(&points[k], &points[k + 1]);
    CPolyBandWalker walker(sides);
    // got is kept for the whole round while want is new for each band, so Band has to replace the
    // old contents and not append to them.
    CPolySides got;
    // Starts above the smallest possible y of -50 and runs past the largest. Bands are 16 rows
    // high but the step is 16, 32 or 48, so some rows are skipped; y only ever rises, as the
    // walker carries its position from one band to the next.
    for (int y = -80 + round; y < 700; y += 16 * (1 + int(random() % 3))) {
      CPolySides want;
      sides.AddInside(want, y, 16);
      walker.Band(got, y, 16);
      // Stops on a differing count before the loop below indexes both lists.
      ASSERT_EQ(got.Count(), want.Count()) << "row " << y;
      for (int i = 0; i < got.Count(); ++i) {
        ASSERT_EQ(got.Side(i).a, want.Side(i).a) << "row " << y << " edge " << i;
        ASSERT_EQ(got.Side(i).b, want.Side(i).b) << "row " << y << " edge " << i;
      }
    }
  }
}

TEST(PolygonFill, SkipOddRowsLeavesOddRows) {
  const Poly square = {V(2, 2), V(20, 2), V(20, 20), V(2, 20)};
  CImage32 img(24, 24);
  img.Fill(TBpp32{});
  CPolygonInfo info;
  info.skipOddRows = true;
  ASSERT_TRUE(FillPolygon(&img, square, kWhite, 255, &info));
  // Even and odd refer to rows of the image, not to rows counted from the top of the shape. The
  // first and last rows of the square are left out.
  for (int y = 3; y < 19; ++y) EXPECT_EQ(img.PixelGet(10, y).a, y % 2 == 0 ? 255 : 0) << y;
}

TEST(PolygonMisc, PointTests) {
  Poly star;
  for (int i = 0; i < 5; ++i)
    star.emplace_back(50 + 40 * std::sin(i * 4 * M_PI / 5), 50 - 40 * std::cos(i * 4 * M_PI / 5));
  // The middle of the star is wound twice, so the even-odd test calls it outside and the non-zero
  // test inside.
  EXPECT_FALSE(CPolygonMisc::InsidePolygon(star, 50, 52));
  EXPECT_TRUE(CPolygonMisc::InsidePolygonNZ(star, 50, 52));
  EXPECT_TRUE(CPolygonMisc::InsidePolygon(star, 50, 15));
  EXPECT_FALSE(CPolygonMisc::InsidePolygon(star, 5, 50));
  EXPECT_FALSE(CPolygonMisc::InsidePolygon({V(0, 0), V(5, 5)}, 1, 1));
}

TEST(PolygonMisc, AntiAliasedSpanStartingLeftOfTheImage) {
  CImage32 img(8, 1);
  img.Fill(TBpp32{});
  // The left end's fraction is negative: pixel 0 is wholly covered.
  ASSERT_TRUE(CPolygonMisc::DrawXLineAA(&img, -0.3, 5.5, 0, kWhite, 255));
  EXPECT_EQ(img.PixelGet(0, 0).a, 255);
  EXPECT_EQ(img.PixelGet(4, 0).a, 255);
  // The span ends halfway through pixel 5: 0.5 * 255 rounds down to 127.
  EXPECT_EQ(img.PixelGet(5, 0).a, 127);
  EXPECT_EQ(img.PixelGet(6, 0).a, 0);
}

TEST(PolygonMisc, AntiAliasedSpanClippedIntoOnePixelCoversOnlyItsPart) {
  struct Case {
    double x0, x1;
    int pixel, alpha;
  };
  // Only the part of the span inside the image counts toward the pixel.
  const Case cases[] = {{-5.3, 0.5, 0, 127}, {-0.7, 0.2, 0, 51}, {7.2, 9.9, 7, 204}, {-0.3, 0.0, 0, 0}};
  // The expected alphas are the visible length times 255: 0.5 gives 127, 0.2 gives 51, and 7.2 to
  // the edge at 8 gives 204. Measured before clipping, the span from -0.7 to 0.2 would be 0.9 long
  // and give 229. A span ending exactly at 0 covers nothing.
  for (const Case& c : cases) {
    CImage32 img(8, 1);
    img.Fill(TBpp32{});
    ASSERT_TRUE(CPolygonMisc::DrawXLineAA(&img, c.x0, c.x1, 0, kWhite, 255));
    EXPECT_EQ(img.PixelGet(c.pixel, 0).a, c.alpha) << c.x0 << " " << c.x1;
  }
}

}  // namespace
}  // namespace neet

namespace neet {
namespace {

// A sliver lying wholly left of the image, thinner than a pixel, must not
// land on column 0.
TEST(PolygonFill, ThinSpanLeftOfTheImageDrawsNothing) {
  // At most 0.2 wide and reaching down to y = 10, it crosses all eight rows of the image. A fill
  // that gives narrow spans their nearest pixel must do so before clipping, or column 0 would be
  // marked.
  const std::vector<CVector2<double>> sliver = {CVector2<double>(-1.2, 0), CVector2<double>(-1.0, 0),
                                                CVector2<double>(-1.1, 10)};
  CImage32 plain(8, 8);
  plain.Fill(TBpp32{});
  CPolygonInfo info;
  FillPolygon(&plain, sliver, TBpp32{255, 255, 255, 255}, 255, &info);
  CImageTile8 tiled;
  ASSERT_TRUE(tiled.Resize(8, 8));
  CPolygonInfo tileInfo;
  FillPolygon_(&tiled, sliver, TBpp8(255), 255, &tileInfo);
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(plain.PixelGet(0, y).a, 0) << y;
    EXPECT_EQ(tiled.PixelGet(0, y).v, 0) << y;
  }
}

}  // namespace
}  // namespace neet
