/*
 * Checks three parts of texture mapping: a store of up to four vertices, a store of up to four
 * edges that reports where a row crosses one of them, and TexelSet, which puts one texel into an
 * image. A crossing yields a destination x together with source coordinates interpolated between
 * the ends of the edge. TexelSet runs on tiled and plain images, and the type of the texel decides
 * whether its own colour or the one in the info is written.
 */
#include "engine/draw/texmap.h"

#include <gtest/gtest.h>

namespace neet {
namespace {

TEST(TexMapVertex, HoldsAtMostFourVertices) {
  CTexMapVertex quad;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(quad.Add(i, i, 0, 0));
  EXPECT_FALSE(quad.Add(9, 9, 9, 9));
  EXPECT_EQ(quad.Count(), 4);
  double x, y;
  quad.GetDest(x, y, 3);
  EXPECT_EQ(x, 3.0);
}

TEST(TexMapSide, HoldsAtMostFourEdgesAndIgnoresOthers) {
  const TTexMapVertex a{0, 0, 0, 0}, b{0, 10, 0, 10};
  CTexMapSide sides;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(sides.Add(&a, &b));
  EXPECT_FALSE(sides.Add(&a, &b));
  EXPECT_EQ(sides.Count(), 4);
  double x, sx, sy;
  EXPECT_FALSE(sides.Intersection(4, 5.0, x, sx, sy));
  EXPECT_FALSE(sides.Intersection(-1, 5.0, x, sx, sy));
}

TEST(TexMapSide, IntersectionCountsARowThroughAVertexOnOneSideOnly) {
  // Vertex (20, 10) joins an edge going up to (0, 0) and one going down to
  // (40, 30); a horizontal edge from (0, 50) to (9, 50).
  const TTexMapVertex top{0, 0, 100, 200}, middle{20, 10, 120, 210}, bottom{40, 30, 140, 230};
  const TTexMapVertex flatA{0, 50, 0, 0}, flatB{9, 50, 0, 0};
  const TTexMapVertex exact{5, 10.00123456789, 7, 8}, far{5, 20, 7, 8};
  CTexMapSide sides;
  sides.Add(&top, &middle);
  sides.Add(&middle, &bottom);
  sides.Add(&flatA, &flatB);
  sides.Add(&exact, &far);
  struct Case {
    int edge;
    double y;
    bool crosses;
    double x, sx, sy;
  };
  // Rows are sampled at y + 0.00123456789, so a whole-numbered row falls just past a vertex at the
  // same y and only the edge going on from there counts. Edge 0 moves 20 in x over 10 rows, so row
  // 5 gives 2 × 5.00123456789 = 10.00246913578.
  const Case cases[] = {
      {0, 10.0, false, 0, 0, 0},  // the upper edge ends just above 10.0012
      {1, 10.0, true, 20.0012345679, 120.0012345679, 210.0012345679},
      {0, 5.0, true, 10.00246913578, 110.00246913578, 205.00123456789},
      {2, 49.9987654321, false, 0, 0, 0},  // horizontal edges never cross
      {2, 50.0, false, 0, 0, 0},
      {3, 10.0, true, 5, 7, 8},  // exactly at a vertex: its own values
      {1, 30.5, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "edge " << c.edge << " y " << c.y);
    double x = -1, sx = -1, sy = -1;
    EXPECT_EQ(sides.Intersection(c.edge, c.y, x, sx, sy), c.crosses);
    if (!c.crosses) continue;
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(sx, c.sx, 1e-9);
    EXPECT_NEAR(sy, c.sy, 1e-9);
  }
}

TEST(TexelSet, WritesEachDestinationKind) {
  const CTexmapInfo info;
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(200, 200));
  TexelSet(&grey, 5, 5, TBpp8(0), info);
  EXPECT_TRUE(grey.AllocatedRect().IsNull());  // texel 0 changes nothing
  TexelSet(&grey, 5, 5, TBpp8(128), info);
  EXPECT_EQ(grey.PixelGet(5, 5).v, 128);
  // The second texel builds up on the first instead of replacing it: (32640 + 16256) / 255 gives
  // 191.
  TexelSet(&grey, 5, 5, TBpp8(128), info);
  EXPECT_EQ(grey.PixelGet(5, 5).v, (255 * 128 + 127 * 128) / 255);
  // Both positions lie one step outside the 200 × 200 image; no expectation follows, so these
  // calls only have to return.
  TexelSet(&grey, -1, 5, TBpp8(255), info);
  TexelSet(&grey, 5, 200, TBpp8(255), info);

  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(200, 200));
  TexelSet(&mono, 7, 7, TBpp1(1), info);
  TexelSet(&mono, 7, 7, TBpp1(0), info);  // a clear texel never clears
  EXPECT_EQ(mono.PixelGet(7, 7).v, 1);

  CImageTile32 colour;
  ASSERT_TRUE(colour.Resize(300, 300));
  TexelSet(&colour, 200, 200, TBpp32{}, info);
  EXPECT_TRUE(colour.AllocatedRect().IsNull());  // transparent black makes no tile
  TexelSet(&colour, 200, 200, TBpp32{1, 2, 3, 255}, info);
  EXPECT_EQ(colour.PixelGet(200, 200), (TBpp32{1, 2, 3, 255}));

  // Grey and 1-bit texels act as coverage for this colour, listed as blue, green, red, alpha,
  // while the 32-bit texel brings its own colour and ignores it.
  CTexmapInfo red;
  red.color = TBpp32{0, 0, 255, 255};
  CImage32 plain(4, 1);
  plain.Fill(TBpp32{9, 9, 9, 255});
  TexelSet(&plain, 0, 0, TBpp8(255), red);
  TexelSet(&plain, 1, 0, TBpp1(1), red);
  TexelSet(&plain, 2, 0, TBpp1(0), red);  // clear: a visible pixel stays
  TexelSet(&plain, 3, 0, TBpp32{50, 60, 70, 255}, red);
  EXPECT_EQ(plain.PixelGet(0, 0), (TBpp32{0, 0, 255, 255}));
  EXPECT_EQ(plain.PixelGet(1, 0), (TBpp32{0, 0, 255, 255}));
  EXPECT_EQ(plain.PixelGet(2, 0), (TBpp32{9, 9, 9, 255}));
  EXPECT_EQ(plain.PixelGet(3, 0), (TBpp32{50, 60, 70, 255}));
}

}  // namespace
}  // namespace neet
