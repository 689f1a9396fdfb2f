#include "engine/draw/watercolor_edge.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace neet {
namespace {

TEST(WatercolorEdge, StrengthTable) {
  int table[256];
  WcEdgeTable(table);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[128], 45);
  EXPECT_EQ(table[255], 255);
}

TEST(WatercolorEdge, DiscAcrossTilesGetsItsRimOnly) {
  CImageTile32 layer;
  layer.Resize(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if ((x - 128) * (x - 128) + (y - 127) * (y - 127) <= 30 * 30) layer.PixelSet(x, y, Bpp32(0xff336699));
  CImageTile8 edge;
  edge.Resize(256, 256);
  GetWcEdge(&layer, &edge, nullptr, 16);
  int table[256];
  WcEdgeTable(table);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int s = DetectWcEdge(&layer, x, y, table);
      ASSERT_EQ(edge.PixelGet(x, y).v, s > 16 ? s : 0) << x << "," << y;
    }
  EXPECT_EQ(edge.PixelGet(98, 127).v, 255);   // leftmost pixel of the disc
  EXPECT_EQ(edge.PixelGet(128, 127).v, 0);    // interior, on a tile border
  EXPECT_EQ(edge.PixelGet(97, 127).v, 0);     // outside
}

TEST(WatercolorEdge, PartialStepAndUniformAreas) {
  CImageTile32 layer;
  layer.Resize(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) layer.PixelSet(x, y, Bpp32(x < 20 ? 0xff000000 : 0x7f000000));
  int table[256];
  WcEdgeTable(table);
  // Left neighbour 255, right 127: s = 128.
  EXPECT_EQ(DetectWcEdge(&layer, 20, 30, table), 45);
  // A uniform half-transparent area has no edge inside it.
  EXPECT_EQ(DetectWcEdge(&layer, 40, 30, table), 0);
  // A line one pixel wide: opposite neighbours equal, no edge except the ends.
  CImageTile32 line;
  line.Resize(64, 64);
  for (int x = 10; x < 50; ++x) line.PixelSet(x, 20, Bpp32(0xff000000));
  EXPECT_EQ(DetectWcEdge(&line, 30, 20, table), 0);
  EXPECT_EQ(DetectWcEdge(&line, 10, 20, table), 255);
}

TEST(WatercolorEdge, SoftWideningFadesAlongBothAxes) {
  CImageTile8 img;
  img.Resize(64, 64);
  img.PixelSet(30, 30, 255);
  EXPECT_TRUE(ExtendBlur8(&img, 3, true, nullptr));
  const int expect[] = {255, 255, 170, 85};
  for (int d = 0; d <= 3; ++d) {
    EXPECT_EQ(img.PixelGet(30 + d, 30).v, expect[d]);
    EXPECT_EQ(img.PixelGet(30 - d, 30).v, expect[d]);
    EXPECT_EQ(img.PixelGet(30, 30 + d).v, expect[d]);
  }
  EXPECT_EQ(img.PixelGet(33, 33).v, 85 * 85 / 255);
  EXPECT_EQ(img.PixelGet(27, 27).v, 85 * 85 / 255);
  EXPECT_EQ(img.PixelGet(34, 30).v, 0);
  EXPECT_FALSE(ExtendBlur8(&img, 11, true, nullptr));
  EXPECT_EQ(img.PixelGet(34, 30).v, 0);
}

TEST(WatercolorEdge, HardWideningIsTheSquareMaximumAndKeepsOldValues) {
  CImageTile8 img, before;
  img.Resize(300, 200);
  img.PixelSet(127, 100, 90);
  img.PixelSet(131, 103, 200);
  img.PixelSet(10, 10, 50);  // outside the rectangle's tiles: kept, not spread
  before.Copy(img);
  const NRECT rect(100, 80, 60, 40);
  EXPECT_TRUE(ExtendBlur8(&img, 2, false, &rect));
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      // Spread along rows of the rectangle, kept for its columns, then
      // down and up those columns.
      int m = before.PixelGet(x, y).v;
      if (x >= rect.x && x < rect.x + rect.w)
        for (int dy = -2; dy <= 2; ++dy)
          if (y + dy >= rect.y && y + dy < rect.y + rect.h)
            for (int dx = -2; dx <= 2; ++dx) m = std::max(m, int(before.PixelGet(x + dx, y + dy).v));
      ASSERT_EQ(img.PixelGet(x, y).v, m) << x << "," << y;
    }
}

TEST(WatercolorEdge, ApplyingSaturatesAndDarkens) {
  CImageTile32 rendered;
  rendered.Resize(64, 64);
  rendered.PixelSet(5, 5, Bpp32(0xffff0000));
  rendered.PixelSet(6, 5, Bpp32(0x80808080));  // grey: no hue
  rendered.PixelSet(7, 5, Bpp32(0xff804040));
  CImageTile8 edge;
  edge.Resize(64, 64);
  edge.PixelSet(5, 5, 255);
  edge.PixelSet(6, 5, 255);
  edge.PixelSet(7, 5, 255);
  ApplyWcEdge(&edge, &rendered, 1, 255, nullptr);
  EXPECT_EQ(rendered.PixelGet(5, 5), Bpp32(0xffaa0000));
  EXPECT_EQ(rendered.PixelGet(6, 5), Bpp32(0x80555555));  // darkened only; alpha kept
  const TBpp32 tinted = rendered.PixelGet(7, 5);
  EXPECT_LT(tinted.g, 0x40 * 170 / 255);  // more saturated, then darkened
  // Mode 0 darkens by a tenth; other modes only saturate.
  CImageTile32 other;
  other.Resize(64, 64);
  other.PixelSet(5, 5, Bpp32(0xffff0000));
  other.PixelSet(6, 5, Bpp32(0x80808080));
  ApplyWcEdge(&edge, &other, 7, 255, nullptr);
  EXPECT_EQ(other.PixelGet(5, 5), Bpp32(0xffff0000));
  EXPECT_EQ(other.PixelGet(6, 5), Bpp32(0x80808080));
}

}  // namespace
}  // namespace neet
