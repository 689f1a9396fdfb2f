#include "engine/draw/ants.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace neet {
namespace {

using Ants = CAnts<CImageTile8>;
using Edge = std::tuple<int, int, bool>;  // x, y, vertical

// Every side of a selected pixel whose neighbour across it is unselected or
// outside the mask, pixel by pixel.
std::set<Edge> BruteForceBoundary(const CImageTile8& mask) {
  const int w = mask.Width(), h = mask.Height();
  auto selected = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask.PixelGet(x, y).v != 0; };
  std::set<Edge> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!selected(x, y)) continue;
      if (!selected(x - 1, y)) out.emplace(x, y, true);
      if (!selected(x + 1, y)) out.emplace(x + 1, y, true);
      if (!selected(x, y - 1)) out.emplace(x, y, false);
      if (!selected(x, y + 1)) out.emplace(x, y + 1, false);
    }
  return out;
}

std::map<Edge, int> Multiplicity(const Ants& ants) {
  std::map<Edge, int> out;
  for (const TAntsData& e : ants.edges) ++out[Edge(e.x, e.y, e.vertical)];
  return out;
}

bool OnMaskBorder(const Edge& e, int w, int h) {
  const auto [x, y, vertical] = e;
  return vertical ? (x == 0 || x == w) : (y == 0 || y == h);
}

// The listed edges are exactly the boundary; only edges on the mask's own
// border may be listed twice, none more often.
void ExpectBoundary(const CImageTile8& mask, const Ants& ants) {
  const std::set<Edge> expected = BruteForceBoundary(mask);
  const std::map<Edge, int> listed = Multiplicity(ants);
  std::set<Edge> got;
  for (const auto& [edge, n] : listed) {
    got.insert(edge);
    EXPECT_TRUE(n == 1 || (n == 2 && OnMaskBorder(edge, mask.Width(), mask.Height())))
        << std::get<0>(edge) << "," << std::get<1>(edge) << " listed " << n << " times";
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(ants.maskW, mask.Width());
  EXPECT_EQ(ants.maskH, mask.Height());
}

// Fills tile (c, r) completely, also its part beyond the mask's size.
void FillTile(CImageTile8& mask, int c, int r, uint8_t v) {
  CImage8* tile = mask.TileAlloc(c, r);
  ASSERT_NE(tile, nullptr);
  tile->Fill(TBpp8(v));
}

// Random masks whose tiles are, each at random: missing, allocated and all
// zero, uniformly 255 (also beyond the mask's edge), selected everywhere with
// varying values, sparse or dense noise, or a few rectangles.
TEST(Ants, RandomMasksGiveExactlyTheBoundary) {
  std::mt19937 rng(20);
  const int sizes[][2] = {{1, 1}, {10, 10}, {128, 128}, {130, 5}, {300, 260}, {257, 129}, {384, 200}};
  for (int round = 0; round < 4; ++round)
    for (const auto& size : sizes) {
      CImageTile8 mask;
      ASSERT_TRUE(mask.Resize(size[0], size[1]));
      for (int r = 0; r < mask.TilesDown(); ++r)
        for (int c = 0; c < mask.TilesAcross(); ++c) {
          const int x0 = c * 128, y0 = r * 128;
          auto noise = [&](unsigned percent) {
            for (int y = y0; y < y0 + 128; ++y)
              for (int x = x0; x < x0 + 128; ++x)
                if (rng() % 100 < percent) mask.PixelSet(x, y, TBpp8(uint8_t(1 + rng() % 255)));
          };
          switch (rng() % 7) {
            case 0: break;
            case 1: mask.TileAlloc(c, r); break;
            case 2: FillTile(mask, c, r, 255); break;
            case 3:
              FillTile(mask, c, r, 255);
              for (int i = 0; i < 200; ++i) mask.PixelSet(x0 + int(rng() % 128), y0 + int(rng() % 128), TBpp8(1 + rng() % 254));
              break;
            case 4: noise(3); break;
            case 5: noise(50); break;
            default:
              for (int i = 0; i < 3; ++i) {
                const int x = x0 + int(rng() % 128), y = y0 + int(rng() % 128);
                const int w = int(rng() % 160), h = int(rng() % 160);
                for (int yy = y; yy < y + h; ++yy)
                  for (int xx = x; xx < x + w; ++xx) mask.PixelSet(xx, yy, TBpp8(255));
              }
          }
        }
      Ants ants;
      EXPECT_TRUE(ants.GetRegion(mask));
      SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " round " << round);
      ExpectBoundary(mask, ants);
    }
}

TEST(Ants, FullSmallMaskListsItsBorderTwice) {
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(10, 10));
  ASSERT_TRUE(mask.Fill(TBpp8(255)));
  Ants ants;
  EXPECT_TRUE(ants.GetRegion(mask));
  EXPECT_EQ(ants.edges.size(), 80u);
  const std::map<Edge, int> listed = Multiplicity(ants);
  EXPECT_EQ(listed.size(), 40u);
  for (const auto& [edge, n] : listed) {
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(OnMaskBorder(edge, 10, 10));
  }
}

// A selection ending exactly on a tile border, between a uniformly selected
// tile and an allocated all-zero one, still has its side there; so does one
// whose unselected neighbour is a missing tile, and the same seen from below.
TEST(Ants, BoundaryOnTileBorders) {
  for (bool allocatedNeighbour : {true, false}) {
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(300, 300));
    FillTile(mask, 0, 0, 255);
    if (allocatedNeighbour) {
      mask.TileAlloc(1, 0);
      mask.TileAlloc(0, 1);
    }
    Ants ants;
    EXPECT_TRUE(ants.GetRegion(mask));
    const std::map<Edge, int> listed = Multiplicity(ants);
    for (int i = 0; i < 128; ++i) {
      EXPECT_EQ(listed.count(Edge(128, i, true)), 1u) << i;
      EXPECT_EQ(listed.count(Edge(i, 128, false)), 1u) << i;
    }
    ExpectBoundary(mask, ants);
  }
}

TEST(Ants, MasksWithoutSelectedPixelsGiveNoEdges) {
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(200, 100));
  Ants ants;
  ants.edges.push_back(TAntsData{1, 2, true});
  EXPECT_TRUE(ants.GetRegion(mask));
  EXPECT_TRUE(ants.edges.empty());
  EXPECT_EQ(ants.maskW, 200);
  mask.TileAlloc(1, 0);
  EXPECT_TRUE(ants.GetRegion(mask));
  EXPECT_TRUE(ants.edges.empty());
  CImageTile8 none;
  EXPECT_TRUE(ants.GetRegion(none));
  EXPECT_TRUE(ants.edges.empty());
  EXPECT_EQ(ants.maskW, 0);
}

// An outline longer than the bound leaves the list empty (and drops the
// previous one) instead of growing without limit; at the bound it is built.
TEST(Ants, OutlineOverTheBoundLeavesTheListEmpty) {
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(64, 64));
  for (int y = 0; y < 64; ++y)
    for (int x = (y & 1); x < 64; x += 2) mask.PixelSet(x, y, TBpp8(255));
  Ants ants;
  ASSERT_TRUE(ants.GetRegion(mask));
  const size_t count = ants.edges.size();
  EXPECT_EQ(count, BruteForceBoundary(mask).size() + 2 * 64);
  EXPECT_FALSE(ants.GetRegion(mask, count - 1));
  EXPECT_TRUE(ants.edges.empty());
  EXPECT_TRUE(ants.GetRegion(mask, count));
  EXPECT_EQ(ants.edges.size(), count);
  EXPECT_FALSE(ants.GetRegion(mask, 0));
  EXPECT_TRUE(ants.edges.empty());
}

TEST(Ants, RectangleOutline) {
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(50, 40));
  Ants ants;
  EXPECT_TRUE(ants.GetRegionRect(mask, 2, 3, 4, 5));
  std::set<Edge> expected;
  for (int i = 2; i < 6; ++i) expected.insert({Edge(i, 3, false), Edge(i, 8, false)});
  for (int j = 3; j < 8; ++j) expected.insert({Edge(2, j, true), Edge(6, j, true)});
  const std::map<Edge, int> listed = Multiplicity(ants);
  EXPECT_EQ(ants.edges.size(), 18u);
  EXPECT_EQ(listed.size(), 18u);
  for (const Edge& e : expected) EXPECT_EQ(listed.count(e), 1u);
  EXPECT_EQ(ants.maskW, 50);
  EXPECT_EQ(ants.maskH, 40);

  // An empty rectangle has no outline; one reaching past the 32-bit range or
  // with an outline over the bound is refused without allocating.
  const int refused[][4] = {{0, 0, 0, 5}, {0, 0, 5, -1}, {INT_MAX - 2, 0, 5, 5}, {0, 0, INT_MAX / 2, 1}};
  for (const auto& r : refused) {
    ants.edges.assign(3, TAntsData{});
    const bool empty = r[2] <= 0 || r[3] <= 0;
    EXPECT_EQ(ants.GetRegionRect(mask, r[0], r[1], r[2], r[3]), empty) << r[0] << "," << r[2];
    EXPECT_TRUE(ants.edges.empty());
  }
}

}  // namespace
}  // namespace neet
